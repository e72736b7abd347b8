#include "packages/compass/CompassBar.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace compass {

void CompassBar::Reflect(engine::TypeBuilder<CompassBar>& t) {
    t.Field("viewer", &CompassBar::viewer).Field("fieldOfView", &CompassBar::fieldOfView);
}

float CompassBar::Bearing(const engine::Transform& viewer, const engine::Vector3& point) {
    engine::Vector3 facing = viewer.Forward();
    if (facing.x * facing.x + facing.z * facing.z < 1e-8f) facing = viewer.Up();
    const engine::Vector3 toPoint = point - viewer.Position();
    if (toPoint.x * toPoint.x + toPoint.z * toPoint.z < 1e-12f) return 0.0f;
    // Headings from +z towards +x (clockwise seen from above): right of the facing is positive.
    const float facingHeading = std::atan2(facing.x, facing.z) * engine::MathUtil::RAD2DEG;
    const float pointHeading = std::atan2(toPoint.x, toPoint.z) * engine::MathUtil::RAD2DEG;
    return engine::MathUtil::DeltaAngle(facingHeading, pointHeading);
}

void CompassBar::Refresh() {
    _entries.clear();
    engine::SceneObject* eye = viewer.Get();
    if (!eye) {
        if (!IsAttached()) return;
        eye = &Object();
    }
    const engine::Transform& view = eye->GetTransform();
    const engine::Vector3 origin = view.Position();
    const float halfView = std::max(fieldOfView, 1e-3f) * 0.5f;
    for (PointOfInterest* point : PointOfInterest::All()) {
        if (!point->IsCounted()) continue;
        const engine::Vector3 at = point->GetTransform().Position();
        CompassEntry entry;
        entry.point.Reset(point);
        entry.bearing = Bearing(view, at);
        entry.distance = engine::Vector3::Distance(origin, at);
        entry.inView = std::abs(entry.bearing) <= halfView;
        entry.barPosition = engine::MathUtil::Clamp(entry.bearing / halfView, -1.0f, 1.0f);
        _entries.push_back(std::move(entry));
    }
    std::sort(_entries.begin(), _entries.end(), [](const CompassEntry& a, const CompassEntry& b) {
        if (a.bearing != b.bearing) return a.bearing < b.bearing;
        return a.distance < b.distance;
    });
}

}  // namespace compass
