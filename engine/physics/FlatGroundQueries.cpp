/*
 * Answers a character's sweep, ray and penetration queries from a single height, the top of one
 * box. Find has to come first: it looks at what the move could touch and returns true only when
 * that one plane, or nothing, can stand in for it. The three queries are then plain arithmetic and
 * write their outputs only when they return true. Their answers hold only within the reach Find
 * examined.
 */
#include "engine/physics/FlatGroundQueries.h"

#include <algorithm>

#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/WorldState.h"

namespace engine::physicsdetail {

namespace {

// Beyond the skin and the ground probe: room for rounding in the backend's bounds.
constexpr float EXTRA_REACH = 0.1f;
const PhysVec3 UP{0, 1, 0};

}  // namespace

bool FlatGroundQueries::Sweep(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const {
    // As the backend's sweep: only a surface the capsule moves into blocks it.
    if (!(distance > 0) || !_ground.found || !(dir.y < -1e-6f)) return false;
    // Distance from the capsule's lowest point to the ground. With from.y 2, half height 1 and top
    // 0.5 the gap is 0.5; along a unit direction with y -0.5 that is met after t = 1. A negative
    // gap is an overlap, which Penetration reports instead.
    const float gap = from.y - _halfHeight - _ground.top;
    if (gap < 0) return false;
    const float t = gap / -dir.y;
    if (t > distance) return false;
    hit.distance = t;
    hit.normal = UP;
    hit.point = {from.x + dir.x * t, _ground.top, from.z + dir.z * t};
    return true;
}

bool FlatGroundQueries::Ray(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const {
    // A ray starts at a point, so the half height plays no part. Starting exactly on the top
    // counts as a hit at distance 0.
    if (!_ground.found || !(dir.y < 0) || from.y < _ground.top) return false;
    const float t = (from.y - _ground.top) / -dir.y;
    if (t > distance) return false;
    hit.distance = t;
    hit.point = from + dir * t;
    hit.normal = UP;
    return true;
}

bool FlatGroundQueries::Penetration(const PhysVec3& position, PhysVec3& normal, float& depth) const {
    if (!_ground.found) return false;
    // How far the capsule's lowest point is under the top. Overlaps up to MIN_PENETRATION do not
    // count.
    const float d = _ground.top - (position.y - _halfHeight);
    if (!(d > MIN_PENETRATION)) return false;
    normal = UP;
    depth = d;
    return true;
}

bool FlatGroundQueries::Find(WorldState& impl, const ColliderRecord& character, const PhysVec3& start, const PhysVec3& displacement,
                             FlatGround& out) {
    if (!character.capsule || character.capsule->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const float radius = static_cast<const btCapsuleShape*>(character.capsule)->getRadius();
    const CharacterMotion& m = character.motion;
    const PhysVec3 end = start + displacement;
    const float reach = radius + m.skinWidth + 0.02f + EXTRA_REACH;
    // The box spans both ends of the move, so the direction of travel does not matter.
    const btVector3 lo(std::min(start.x, end.x) - reach, std::min(start.y, end.y) - m.halfHeight - reach, std::min(start.z, end.z) - reach);
    const btVector3 hi(std::max(start.x, end.x) + reach, std::max(start.y, end.y) + m.halfHeight + reach, std::max(start.z, end.z) + reach);
    out = FlatGround{};
    bool simple = true;
    impl.ForEachCandidate(lo, hi, [&](btCollisionObject* object) {
        if (!simple || !impl.BlocksCharacter(character, RecordOf(object))) return;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        // A second blocker, another shape or any rotation ends the shortcut. The comparison is
        // exact, so even a slight tilt fails. A box with an offset centre is a compound and fails
        // too.
        if (out.found || shape->getShapeType() != BOX_SHAPE_PROXYTYPE || !(pose.getBasis() == btMatrix3x3::getIdentity())) {
            simple = false;
            return;
        }
        btVector3 boxLo, boxHi;
        // An unrotated box fills its bounds, so the upper bound is its real top.
        shape->getAabb(pose, boxLo, boxHi);
        // Its sides out of reach, and the capsule above its top.
        if (boxLo.x() > lo.x() || boxLo.z() > lo.z() || boxHi.x() < hi.x() || boxHi.z() < hi.z() || start.y - m.halfHeight < boxHi.y()) {
            simple = false;
            return;
        }
        out.found = true;
        out.top = boxHi.y();
    });
    return simple;
}

}  // namespace engine::physicsdetail
