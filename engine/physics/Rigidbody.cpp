/*
 * Passes velocity, force and impulse calls on to the physics world, addressed by the handle of one
 * of the object's colliders. The handle is looked up afresh on each call, so nothing here goes
 * stale when colliders come or go. Without a handle, reading gives zero and writing is dropped,
 * not kept for later.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The first match in component order wins, so reads and writes reach the same collider while the
// components and their handles stay the same.
ColliderId BodyCollider(const Rigidbody& body) {
    for (Collider* c : body.Object().GetComponents<Collider>())
        if (c->Id() != INVALID_COLLIDER) return c->Id();
    return INVALID_COLLIDER;
}

}  // namespace

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic).Field("useGravity", &Rigidbody::useGravity).Field("mass", &Rigidbody::mass);
}

void Rigidbody::OnEnabled() {
    // Colliders made before the body learn that they move now.
    for (Collider* c : Object().GetComponents<Collider>()) c->Refresh();
}

Vector3 Rigidbody::Velocity() const {
    ColliderId id = BodyCollider(*this);
    return id ? ToVector3(PhysicsSystem::Get().WorldRef().GetVelocity(id)) : Vector3{};
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (ColliderId id = BodyCollider(*this)) PhysicsSystem::Get().WorldRef().SetVelocity(id, ToPhys(v));
}

void Rigidbody::AddForce(const Vector3& force) {
    if (ColliderId id = BodyCollider(*this)) PhysicsSystem::Get().WorldRef().AddForce(id, ToPhys(force));
}

void Rigidbody::AddImpulse(const Vector3& impulse) {
    if (ColliderId id = BodyCollider(*this)) PhysicsSystem::Get().WorldRef().AddImpulse(id, ToPhys(impulse));
}

}  // namespace engine
