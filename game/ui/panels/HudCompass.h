#pragma once
// The compass strip of the HUD: draws what a CompassBar lists. Each counted point of interest is
// a marker (made from `_markerTemplate`, up to `_maxMarkers`, in the point's icon and colour)
// placed along the strip by its bearing; points outside the bar's field of view sit at the end of
// the strip on their side, dimmed, so a target behind the player still shows which way to turn.
// The four world directions (north is +z) are labels moved along the same strip.
//
// The bar lists its points in its late-frame step; this one reads them in its own, so it is
// placed after the bar (on the same object, or later in the scene). A bar without a viewer of its
// own is given the scene's main camera before the first frame.
#include <memory>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
class RectLayout;
class Template;
class Texture;
}  // namespace engine
namespace compass {
class CompassBar;
}

namespace game {

class HudCompass : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<HudCompass>& t);

    // The markers made so far, in the order of the bar's entries (active ones first).
    size_t MarkerCount() const { return _markers.size(); }
    engine::RectLayout* Marker(size_t i) const;

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void PlaceDirection(engine::RectLayout* label, const engine::Vector3& direction, float halfView);
    engine::Image* MarkerAt(size_t i);

    engine::Ref<compass::CompassBar> _compassBar;
    engine::Ref<engine::SceneObject> _markersParent;
    std::shared_ptr<engine::Template> _markerTemplate;
    int _maxMarkers = 8;
    float _stripHalfWidth = 300.0f;  // canvas units from the strip's centre to either end
    float _outOfViewAlpha = 0.45f;
    engine::Ref<engine::RectLayout> _north;
    engine::Ref<engine::RectLayout> _east;
    engine::Ref<engine::RectLayout> _south;
    engine::Ref<engine::RectLayout> _west;

    std::vector<engine::Ref<engine::Image>> _markers;
    std::shared_ptr<engine::Texture> _defaultIcon;  // the template's, for points without an icon
};

}  // namespace game
