#pragma once
// The compass strip at the top of the HUD: after the frame's movement it lists the counted
// points of interest with their bearing from the viewer's facing and their distance, sorted
// from left to right, for the HUD to draw: by bearing, the nearer first at the same bearing, and
// the one that woke first (PointOfInterest::All's order) when both are the same.
//
// A level may hold thousands of points (every robot is one), and from one frame to the next
// they barely move on the bar: the bar keeps the last frame's order and repairs it, which costs
// about one pass over nearly sorted entries instead of a full sort each frame.
//
// Bearings are measured on the ground plane, in degrees from -180 to 180: 0 straight ahead,
// negative to the left, positive to the right, +-180 behind.
#include <cstdint>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "packages/compass/PointOfInterest.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace compass {

struct CompassEntry {
    // Reads empty when the point was destroyed at the end of the frame that listed it.
    engine::Ref<PointOfInterest> point;
    float bearing = 0.0f;      // degrees, -180..180, left negative
    float distance = 0.0f;     // straight-line, in world units
    float barPosition = 0.0f;  // -1 (left end of the bar) .. 1 (right end), pinned at the ends
    bool inView = false;       // within the bar's field of view
};

class CompassBar : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CompassBar>& t);

    // The camera or player whose facing the bar shows; this object when empty.
    engine::Ref<engine::SceneObject> viewer;
    // The bearing range the bar spans, in degrees (180: from -90 to 90).
    float fieldOfView = 180.0f;

    // Lists the points now (the bar also does it every frame, after movement).
    void Refresh();
    const std::vector<CompassEntry>& Entries() const { return _entries; }

    // Bearing of a world point as seen from `viewer` (see above). A viewer looking straight down
    // uses its up direction as the facing.
    static float Bearing(const engine::Transform& viewer, const engine::Vector3& point);

protected:
    void OnLateFrame() override { Refresh(); }

private:
    // Where the viewer faces, in degrees from +z towards +x.
    static float FacingHeading(const engine::Transform& viewer);
    static float BearingFrom(const engine::Vector3& origin, float facingHeading, const engine::Vector3& point);
    // Puts _order (indices into PointOfInterest::All()) in the listing order of _keys.
    void Order(bool fromScratch);

    struct Measure {
        float bearing = 0.0f;
        float distance = 0.0f;
        bool listed = false;
    };
    struct SortKey {
        float bearing;   // +infinity for points not listed (and for unmeasurable ones)
        float distance;
    };
    std::vector<CompassEntry> _entries;
    // Last frame's listing order of every point in All(), listed or not, good while All()'s
    // version is _orderVersion; and the points _entries refer to, good while _entriesVersion holds.
    std::vector<uint32_t> _order;
    std::vector<Measure> _measures;  // by index into All()
    std::vector<SortKey> _keys;      // by index into All()
    std::vector<const PointOfInterest*> _entryPoints;
    uint64_t _orderVersion = 0;
    uint64_t _entriesVersion = 0;
};

}  // namespace compass
