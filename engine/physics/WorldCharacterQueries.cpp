/*
 * Answers a character's movement queries by running Bullet tests with the capsule kept upright, or
 * with a plain ray. All three share one filter, BlocksCharacter, so they agree on what is solid.
 * Outputs are written only when the result is true.
 */
#include "engine/physics/WorldCharacterQueries.h"

#include "engine/physics/QueryCallbacks.h"

namespace engine::physicsdetail {

bool WorldCharacterQueries::Sweep(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const {
    // Written this way round, the test also turns away NaN.
    if (!(distance > 0)) return false;
    const btQuaternion upright = btQuaternion::getIdentity();
    const btTransform a(upright, ToBt(from));
    const btTransform b(upright, ToBt(from + dir * distance));
    auto accept = [this](const ColliderRecord* c) { return _impl.BlocksCharacter(_character, c); };
    ClosestSweepCallback<decltype(accept)> result(accept, ToBt(dir));
    _impl.world.convexSweepTest(_character.capsule, a, b, result);
    if (!result.object) return false;
    // The fraction runs over the whole path: 0.25 of a distance of 2 is 0.5. This is a true length
    // only if dir has unit length.
    hit.distance = result.m_closestHitFraction * distance;
    hit.normal = FromBt(result.normal);
    hit.point = FromBt(result.point);
    return true;
}

bool WorldCharacterQueries::Ray(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const {
    auto accept = [this](const ColliderRecord* c) { return _impl.BlocksCharacter(_character, c); };
    ClosestRayCallback<decltype(accept)> result(accept);
    const btVector3 a = ToBt(from), b = ToBt(from + dir * distance);
    _impl.world.rayTest(a, b, result);
    if (!result.hasHit()) return false;
    hit.distance = result.m_closestHitFraction * distance;
    hit.point = from + dir * hit.distance;
    hit.normal = FromBt(result.normal);
    return true;
}

bool WorldCharacterQueries::Penetration(const PhysVec3& position, PhysVec3& normal, float& depth) const {
    // The probe is shared world state, so its shape and pose must be set before each use.
    btCollisionObject& probe = _impl.probe;
    probe.setCollisionShape(_character.capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    btVector3 lo, hi;
    // The capsule's bounds narrow the candidates before the costlier contact tests.
    _character.capsule->getAabb(probe.getWorldTransform(), lo, hi);
    PenetrationResult result(&probe);
    _impl.ForEachCandidate(lo, hi, [&](btCollisionObject* object) {
        if (_impl.BlocksCharacter(_character, RecordOf(object))) _impl.world.contactPairTest(&probe, object, result);
    });
    // deepest stays 0 unless some overlap exceeds MIN_PENETRATION, so resting contact reports
    // nothing.
    if (!(result.deepest > 0)) return false;
    normal = Normalize(FromBt(result.normal));
    depth = result.deepest;
    return true;
}

}  // namespace engine::physicsdetail
