/*
 * Refresh measures the registered points from the viewer, builds a sort key for each, has Order
 * arrange their indices, and writes the counted ones into _entries in that order. _measures, _keys
 * and the values in _order all refer to positions in PointOfInterest::All(). The registry's
 * version tells whether the order and handles kept from the last refresh still refer to the same
 * points.
 */
#include "packages/compass/CompassBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace compass {

void CompassBar::Reflect(engine::TypeBuilder<CompassBar>& t) {
    t.Field("viewer", &CompassBar::viewer).Field("fieldOfView", &CompassBar::fieldOfView);
}

float CompassBar::FacingHeading(const engine::Transform& viewer) {
    engine::Vector3 facing = viewer.Forward();
    // A nearly vertical forward has no usable heading on the ground plane. The limit is on the
    // squared length, so it applies when the horizontal part is shorter than 1e-4.
    if (facing.x * facing.x + facing.z * facing.z < 1e-8f) facing = viewer.Up();
    // Headings from +z towards +x (clockwise seen from above): right of the facing is positive.
    return std::atan2(facing.x, facing.z) * engine::MathUtil::RAD2DEG;
}

float CompassBar::BearingFrom(const engine::Vector3& origin, float facingHeading, const engine::Vector3& point) {
    const engine::Vector3 toPoint = point - origin;
    // A point straight above or below the viewer has no direction on the ground, so it reads as
    // dead ahead.
    if (toPoint.x * toPoint.x + toPoint.z * toPoint.z < 1e-12f) return 0.0f;
    const float pointHeading = std::atan2(toPoint.x, toPoint.z) * engine::MathUtil::RAD2DEG;
    // The difference has to wrap at the back: facing 170 with the point at -170 gives 20, not
    // -340.
    return engine::MathUtil::DeltaAngle(facingHeading, pointHeading);
}

float CompassBar::Bearing(const engine::Transform& viewer, const engine::Vector3& point) {
    return BearingFrom(viewer.Position(), FacingHeading(viewer), point);
}

void CompassBar::Order(bool fromScratch) {
    const auto before = [this](uint32_t a, uint32_t b) {
        const SortKey& ka = _keys[a];
        const SortKey& kb = _keys[b];
        if (ka.bearing != kb.bearing) return ka.bearing < kb.bearing;
        if (ka.distance != kb.distance) return ka.distance < kb.distance;
        // The index breaks the last tie, so no two points compare equal and the insertion sort and
        // std::sort arrive at the same order.
        return a < b;
    };
    const size_t count = _keys.size();
    // After a registry change the old indices may name other points or lie past the end, so the
    // order restarts from 0 to count - 1.
    if (fromScratch) {
        _order.resize(count);
        for (size_t i = 0; i < count; ++i) _order[i] = static_cast<uint32_t>(i);
        std::sort(_order.begin(), _order.end(), before);
        return;
    }
    // Insertion sort: one pass when little has changed. When much has (the viewer spun round,
    // and the points behind it all crossed the ends of the bar) a full sort is cheaper.
    size_t moves = 8 * count + 64;
    // The budget of shifts grows with the list: 100 points allow 863 shifts, and the 864th
    // switches to the full sort.
    for (size_t i = 1; i < count; ++i) {
        const uint32_t index = _order[i];
        size_t j = i;
        for (; j > 0 && before(index, _order[j - 1]); --j) {
            _order[j] = _order[j - 1];
            if (--moves == 0) {
                // The shift has just copied the entry at j - 1 into j, leaving it there twice.
                // Writing index into the gap makes _order hold each index once again before the
                // full sort.
                _order[j - 1] = index;
                std::sort(_order.begin(), _order.end(), before);
                return;
            }
        }
        _order[j] = index;
    }
}

void CompassBar::Refresh() {
    engine::SceneObject* eye = viewer.Get();
    if (!eye) {
        // Without a viewer the bar looks from its own object, and if it is not attached to one
        // there is nothing to measure from, so the list empties.
        if (!IsAttached()) {
            _entries.clear();
            _entryPoints.clear();
            return;
        }
        eye = &Object();
    }
    const std::vector<PointOfInterest*>& points = PointOfInterest::All();
    const uint64_t version = PointOfInterest::AllVersion();
    const engine::Transform& view = eye->GetTransform();
    const engine::Vector3 origin = view.Position();
    const float facing = FacingHeading(view);
    // The floor keeps the division for barPosition away from zero. With a field of view of 180,
    // halfView is 90: a bearing of 45 lands at 0.5, and one of 120 is pinned at 1.
    const float halfView = std::max(fieldOfView, 1e-3f) * 0.5f;
    constexpr float UNLISTED = std::numeric_limits<float>::infinity();

    // Measured in All()'s order; the keys keep NaN (a point at a broken position) out of the
    // ordering, which needs every pair of keys to compare.
    _measures.resize(points.size());
    _keys.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const PointOfInterest* point = points[i];
        Measure& m = _measures[i];
        m.listed = point->IsCounted();
        if (!m.listed) {
            // Uncounted points stay in _order with infinite keys, which sorts them to the end.
            // Hiding or showing a point does not change the registry's version, so the order must
            // remain complete for it to reappear.
            _keys[i] = {UNLISTED, UNLISTED};
            continue;
        }
        const engine::Vector3 at = point->GetTransform().Position();
        m.bearing = BearingFrom(origin, facing, at);
        m.distance = engine::Vector3::Distance(origin, at);
        _keys[i] = {std::isnan(m.bearing) ? UNLISTED : m.bearing, std::isnan(m.distance) ? UNLISTED : m.distance};
    }
    // _orderVersion starts at 0 and the registry's version at 1, so the first refresh does a full
    // sort.
    Order(_orderVersion != version || _order.size() != points.size());
    _orderVersion = version;

    // An entry that names the same point as last frame keeps its handle.
    const bool samePoints = _entriesVersion == version;
    size_t listed = 0;
    for (const uint32_t i : _order) {
        const Measure& m = _measures[i];
        if (!m.listed) continue;
        PointOfInterest* point = points[i];
        // The null placeholder never equals a real point, so a new slot gets its handle set below.
        if (listed == _entries.size()) {
            _entries.emplace_back();
            _entryPoints.push_back(nullptr);
        }
        CompassEntry& entry = _entries[listed];
        // Equal addresses prove the same point only while the version holds, since a new point may
        // be created where a destroyed one was.
        if (!samePoints || _entryPoints[listed] != point) {
            entry.point.Reset(point);
            _entryPoints[listed] = point;
        }
        entry.bearing = m.bearing;
        entry.distance = m.distance;
        entry.inView = std::abs(m.bearing) <= halfView;
        entry.barPosition = engine::MathUtil::Clamp(m.bearing / halfView, -1.0f, 1.0f);
        ++listed;
    }
    // Drops the entries left over from a longer list; both vectors shrink together because they
    // are read by the same index.
    _entries.resize(listed);
    _entryPoints.resize(listed);
    _entriesVersion = version;
}

}  // namespace compass
