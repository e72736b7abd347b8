/*
 * Gives game code access to the physics world by way of the PhysicsSystem singleton. Ray hits come
 * back from the world with collider ids, which are looked up in the system and handed on as
 * components in engine math types. A hit whose id leads to no component is not reported.
 */
#include "engine/physics/Physics.h"

#include "engine/content/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Fetch this anew instead of keeping the reference: a world reset replaces the physics world.
PhysicsWorld& Physics::World() { return PhysicsSystem::Get().WorldRef(); }

Collider* Physics::FromId(ColliderId id) { return PhysicsSystem::Get().Find(id); }

void Physics::SetLayerCollision(int a, int b, bool collide) { World().SetLayerCollision(a, b, collide); }

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::vector<RaycastHit>& out,
                        uint32_t layerMask, bool hitTriggers) {
    // One buffer per thread, kept between calls so its memory is reused.
    thread_local std::vector<RayHit> hits;
    World().RaycastAll(ToPhys(origin), ToPhys(direction), maxDistance, layerMask, hits, hitTriggers);
    out.clear();
    for (const RayHit& h : hits) {
        // The world's order is kept, but the count returned can be lower than the number of hits
        // it found.
        if (Collider* c = FromId(h.collider)) out.push_back(RaycastHit{c, ToVector3(h.point), ToVector3(h.normal), h.distance});
    }
    return static_cast<int>(out.size());
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& out, uint32_t layerMask,
                      bool hitTriggers) {
    RayHit h;
    if (!World().Raycast(ToPhys(origin), ToPhys(direction), maxDistance, layerMask, h, hitTriggers)) return false;
    Collider* c = FromId(h.collider);
    if (!c) return false;
    // Written only on success; on either false return above, `out` keeps its old contents.
    out = RaycastHit{c, ToVector3(h.point), ToVector3(h.normal), h.distance};
    return true;
}

// Collider itself is abstract, so only the concrete kinds are registered.
void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<Rigidbody>("Rigidbody");
    r.Register<CharacterMover>("CharacterMover");
}

}  // namespace engine
