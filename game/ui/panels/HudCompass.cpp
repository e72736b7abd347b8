/*
 * Draws compass entries and the four world directions as images and labels along one strip.
 * OnLateFrame drives it all: labels go through PlaceDirection, while points of interest take
 * markers from a pool that MarkerAt grows on demand and that is never shrunk. Markers have no
 * fixed owner: the first entries in the bar's list take the first markers, and spare ones are
 * hidden until needed.
 */
#include "game/ui/panels/HudCompass.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "packages/compass/CompassBar.h"
#include "packages/compass/PointOfInterest.h"

namespace game {

// The marker pool and the default icon are left out because they are built at run time.
void HudCompass::Reflect(engine::TypeBuilder<HudCompass>& t) {
    t.Field("_compassBar", &HudCompass::_compassBar)
        .Field("_markersParent", &HudCompass::_markersParent)
        .Field("_markerTemplate", &HudCompass::_markerTemplate)
        .Field("_maxMarkers", &HudCompass::_maxMarkers)
        .Field("_stripHalfWidth", &HudCompass::_stripHalfWidth)
        .Field("_outOfViewAlpha", &HudCompass::_outOfViewAlpha)
        .Field("_north", &HudCompass::_north)
        .Field("_east", &HudCompass::_east)
        .Field("_south", &HudCompass::_south)
        .Field("_west", &HudCompass::_west);
}

// Gives null both for an index past the pool and for a marker whose image has since been
// destroyed.
engine::RectLayout* HudCompass::Marker(size_t i) const {
    engine::Image* image = i < _markers.size() ? _markers[i].Get() : nullptr;
    return image ? image->Object().GetComponent<engine::RectLayout>() : nullptr;
}

// Fills in a viewer only where none is set, so one already chosen for the bar is kept.
void HudCompass::OnFirstFrame() {
    compass::CompassBar* bar = _compassBar.Get();
    if (bar && !bar->viewer) {
        if (engine::Camera* camera = engine::Camera::Main()) bar->viewer.Reset(&camera->Object());
    }
}

// Makes markers until index `i` exists. Null means that the template is missing, the cap is
// reached or the copy has no Image, and OnLateFrame then stops placing points for this frame.
engine::Image* HudCompass::MarkerAt(size_t i) {
    while (_markers.size() <= i) {
        if (!_markerTemplate || static_cast<int>(_markers.size()) >= _maxMarkers) return nullptr;
        engine::SceneObject* parent = _markersParent.Get();
        engine::SceneObject* made = engine::Instantiate(*_markerTemplate, parent ? parent : &Object());
        engine::Image* image = made ? made->GetComponent<engine::Image>() : nullptr;
        if (!image) return nullptr;
        // Read from the first copy before OnLateFrame writes a point's icon over it; any later and
        // the template's own sprite would be lost.
        if (_markers.empty()) _defaultIcon = image->sprite;
        _markers.emplace_back(image);
    }
    return _markers[i].Get();
}

// Adds the direction to the viewer's position, so the bearing depends on where the viewer faces
// and not on where it stands. With a `halfView` of 45 and a bearing of 22.5, the label sits at
// 22.5 / 45 * 300 = 150 units from the centre. A label outside the view is hidden, unlike a
// marker, which stays at the end.
void HudCompass::PlaceDirection(engine::RectLayout* label, const engine::Vector3& direction, float halfView) {
    if (!label) return;
    const compass::CompassBar* bar = _compassBar.Get();
    const engine::SceneObject* eye = bar ? bar->viewer.Get() : nullptr;
    if (!eye) return;
    const engine::Transform& view = eye->GetTransform();
    const float bearing = compass::CompassBar::Bearing(view, view.Position() + direction);
    const bool inView = std::abs(bearing) <= halfView;
    if (label->Object().ActiveSelf() != inView) label->Object().SetActive(inView);
    if (inView) label->anchoredPosition.x = bearing / halfView * _stripHalfWidth;
}

void HudCompass::OnLateFrame() {
    compass::CompassBar* bar = _compassBar.Get();
    if (!bar) return;
    // The floor keeps PlaceDirection from dividing by zero when the field of view is zero or
    // negative.
    const float halfView = std::max(bar->fieldOfView, 1e-3f) * 0.5f;
    PlaceDirection(_north.Get(), {0.0f, 0.0f, 1.0f}, halfView);
    PlaceDirection(_east.Get(), {1.0f, 0.0f, 0.0f}, halfView);
    PlaceDirection(_south.Get(), {0.0f, 0.0f, -1.0f}, halfView);
    PlaceDirection(_west.Get(), {-1.0f, 0.0f, 0.0f}, halfView);

    size_t shown = 0;
    for (const compass::CompassEntry& entry : bar->Entries()) {
        const compass::PointOfInterest* point = entry.point.Get();
        // An entry whose point is gone uses up no marker, so the active markers stay packed at the
        // front of the pool.
        if (!point) continue;
        engine::Image* marker = MarkerAt(shown);
        if (!marker) break;
        ++shown;
        if (!marker->Object().ActiveSelf()) marker->Object().SetActive(true);
        // Icon and colour are written again each frame because the same marker may stand for
        // another point than in the last one.
        marker->sprite = point->icon ? point->icon : _defaultIcon;
        engine::Color colour = point->colour;
        // Scales the point's own alpha instead of replacing it: 0.8 becomes 0.8 * 0.45 = 0.36.
        if (!entry.inView) colour.a *= _outOfViewAlpha;
        marker->color = colour;
        if (engine::RectLayout* layout = marker->Object().GetComponent<engine::RectLayout>())
            layout->anchoredPosition.x = entry.barPosition * _stripHalfWidth;
    }
    // Hides what earlier frames left over: with five markers made and three shown, indices 3 and 4
    // go off.
    for (size_t i = shown; i < _markers.size(); ++i) {
        engine::Image* marker = _markers[i].Get();
        if (marker && marker->Object().ActiveSelf()) marker->Object().SetActive(false);
    }
}

}  // namespace game
