#pragma once
// The compass strip at the top of the HUD: after the frame's movement it lists the counted
// points of interest with their bearing from the viewer's facing and their distance, sorted
// from left to right, for the HUD to draw.
//
// Bearings are measured on the ground plane, in degrees from -180 to 180: 0 straight ahead,
// negative to the left, positive to the right, +-180 behind.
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
    std::vector<CompassEntry> _entries;
};

}  // namespace compass
