#pragma once
// The backend's result callbacks for our queries: which colliders a ray, sweep or contact test
// considers (through an `accept` predicate on the collider's record), and what it keeps of the
// hits. Physics module internal.
#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/ColliderRecord.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine::physicsdetail {

// Overlaps shallower than this are surfaces resting on each other, not a character stuck
// inside something.
inline constexpr float MIN_PENETRATION = 1e-4f;

// A hit normal in world space and of unit length; straight up when the backend gives none.
inline btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    const btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    const btScalar len = n.length();
    return len > btScalar(1e-12) ? n / len : btVector3(0, 1, 0);
}

// Reports whether two objects really overlap (not just their bounding boxes).
struct OverlapResult : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        if (cp.getDistance() < -TOUCH_TOLERANCE) overlapping = true;
        return 0;
    }
};

// The deepest overlap of a probe object, as the direction that pushes the probe out.
struct PenetrationResult : btCollisionWorld::ContactResultCallback {
    explicit PenetrationResult(const btCollisionObject* probe) : _probe(probe) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        const float depth = -cp.getDistance();
        if (depth > MIN_PENETRATION && depth > deepest) {
            deepest = depth;
            // The normal points from the second object towards the first.
            normal = a->getCollisionObject() == _probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    float deepest = 0;
    btVector3 normal{0, 1, 0};

private:
    const btCollisionObject* _probe;
};

// One collider on a ray, at its nearest hit.
struct RayRecord {
    const btCollisionObject* object;
    btScalar fraction;
    btVector3 normal;
};

// Rays: every collider once, at its nearest hit, among what `accept` lets through.
template <typename Accept>
struct AllHitsCallback : btCollisionWorld::RayResultCallback {
    AllHitsCallback(Accept accept, std::vector<RayRecord>& records) : _accept(accept), _records(records) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return _accept(RecordOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        for (RayRecord& record : _records) {
            if (record.object != r.m_collisionObject) continue;
            if (r.m_hitFraction < record.fraction) record = {r.m_collisionObject, r.m_hitFraction, n};
            return m_closestHitFraction;
        }
        _records.push_back({r.m_collisionObject, r.m_hitFraction, n});
        return m_closestHitFraction;
    }

private:
    Accept _accept;
    std::vector<RayRecord>& _records;
};

// Rays: the nearest hit among what `accept` lets through.
template <typename Accept>
struct ClosestRayCallback : btCollisionWorld::RayResultCallback {
    explicit ClosestRayCallback(Accept accept) : _accept(accept) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return _accept(RecordOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
    btVector3 normal{0, 1, 0};

private:
    Accept _accept;
};

// Sweeps: the nearest surface the shape moves into. Touching a surface it moves away from
// does not stop it.
template <typename Accept>
struct ClosestSweepCallback : btCollisionWorld::ConvexResultCallback {
    ClosestSweepCallback(Accept accept, const btVector3& dir) : _accept(accept), _dir(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return _accept(RecordOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        if (n.dot(_dir) > btScalar(-1e-6) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = n;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};

private:
    Accept _accept;
    btVector3 _dir;
};

}  // namespace engine::physicsdetail
