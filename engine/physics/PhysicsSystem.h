#pragma once
// Physics in the scene: keeps the physics world in step with the collider components.
//
// Each fixed step the physics system moves static and kinematic colliders to their objects'
// transforms, steps the world, writes dynamic bodies back to their transforms, and then calls
// OnBodyEnter / OnBodyExit on the behaviours of the trigger's object (with the collider that came
// in) and of the other collider's object (with the trigger).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/World.h"

namespace engine {

class Behaviour;
class Collider;
class PhysicsWorld;

class PhysicsSystem : public WorldSystem {
public:
    static PhysicsSystem& Get();
    PhysicsWorld& WorldRef() { return *_world; }

    // Only colliders the world took (a valid handle) are registered; Add ignores the others.
    void Add(Collider* c);
    void Remove(Collider* c);
    Collider* Find(ColliderId id) const;

    void OnFixedStep(float step) override;
    void OnWorldReset() override;

private:
    PhysicsSystem();
    void Deliver(const TriggerEvent& e);
    std::unique_ptr<PhysicsWorld> _world;
    std::unordered_map<ColliderId, Ref<Collider>> _colliders;
    // Creation order, for pose syncing; not the characters, which move themselves.
    std::vector<Collider*> _order;
    std::vector<TriggerEvent> _events;
    std::vector<Behaviour*> _receivers;
};

}  // namespace engine
