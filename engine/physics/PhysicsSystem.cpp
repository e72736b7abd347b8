/*
 * Owns the physics world and keeps it in line with the scene. A fixed step pushes the transforms
 * of static and kinematic colliders in, runs the simulation, copies dynamic poses back out and
 * then delivers trigger events. A map from id to component serves lookups, while a separate list
 * without character movers drives the copying.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem* system = [] {
        auto* s = new PhysicsSystem();
        World::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

PhysicsSystem::PhysicsSystem() : _world(std::make_unique<PhysicsWorld>()) {}

// A collider the world refused has no id and is ignored. Call this once per registration, since
// the list does not check for duplicates.
void PhysicsSystem::Add(Collider* c) {
    if (c->Id() == INVALID_COLLIDER) return;
    _colliders[c->Id()] = Ref<Collider>(c);
    if (!dynamic_cast<CharacterMover*>(c)) _order.push_back(c);
}

// Must run while the collider still has its id, which is the map's key.
void PhysicsSystem::Remove(Collider* c) {
    _colliders.erase(c->Id());
    if (!dynamic_cast<CharacterMover*>(c)) std::erase(_order, c);
}

Collider* PhysicsSystem::Find(ColliderId id) const {
    auto it = _colliders.find(id);
    return it == _colliders.end() ? nullptr : it->second.Get();
}

void PhysicsSystem::OnFixedStep(float step) {
    PhysicsWorld& world = *_world;
    // Static and kinematic colliders follow their transforms.
    for (Collider* c : _order) {
        if (!c->IsActiveAndEnabled()) continue;
        if (world.GetBodyType(c->Id()) == BodyType::Dynamic) continue;
        PhysVec3 p = ToPhys(c->GetTransform().Position());
        PhysQuat q = ToPhys(c->GetTransform().Rotation());
        PhysPose now = world.GetPose(c->Id());
        // Only a real difference is written, so a collider that stayed put is not moved again each
        // step.
        if (now.position != p || now.rotation.x != q.x || now.rotation.y != q.y || now.rotation.z != q.z || now.rotation.w != q.w)
            world.SetPose(c->Id(), p, q);
    }
    world.Step(step);
    for (Collider* c : _order) {
        if (!c->IsActiveAndEnabled() || world.GetBodyType(c->Id()) != BodyType::Dynamic) continue;
        PhysPose pose = world.GetPose(c->Id());
        c->GetTransform().SetPosition(ToVector3(pose.position));
        c->GetTransform().SetRotation(ToQuaternion(pose.rotation));
    }
    // Handlers run game code that may change the world, so the loop walks the system's own list.
    _events = world.Events();
    for (const TriggerEvent& e : _events) Deliver(e);
}

void PhysicsSystem::Deliver(const TriggerEvent& e) {
    Collider* trigger = Find(e.trigger);
    Collider* other = Find(e.other);
    if (!trigger || !other) return;
    // Handlers in the first send may destroy either collider; these references let the second send
    // find out before it touches them.
    Ref<Collider> triggerRef(trigger), otherRef(other);
    auto send = [&](SceneObject& to, Collider& with) {
        _receivers.clear();
        to.GetComponents(_receivers);
        for (Behaviour* b : _receivers) {
            if (!b->IsActiveAndEnabled()) continue;
            if (e.type == TriggerEvent::Enter) {
                World::Guard(*b, "OnBodyEnter", [&] { b->OnBodyEnter(with); });
            } else {
                World::Guard(*b, "OnBodyExit", [&] { b->OnBodyExit(with); });
            }
        }
    };
    send(trigger->Object(), *other);
    // When both colliders sit on one object, its behaviours are told once, not twice.
    if (triggerRef && otherRef && &other->Object() != &trigger->Object()) send(other->Object(), *trigger);
}

void PhysicsSystem::OnWorldReset() {
    // Their handles belong to the old world.
    for (auto& [id, collider] : _colliders)
        if (Collider* c = collider.Get()) c->_id = INVALID_COLLIDER;
    _colliders.clear();
    _order.clear();
    _world = std::make_unique<PhysicsWorld>();
}

}  // namespace engine
