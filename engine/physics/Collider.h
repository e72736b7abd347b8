#pragma once
// Physics in the scene: colliders, bodies and the character mover as components over the physics
// world, trigger enter/exit delivered to behaviours, and ray casts that return colliders.
//
// Each fixed step the physics system moves static and kinematic colliders to their objects'
// transforms, steps the world, writes dynamic bodies back to their transforms, and then calls
// OnBodyEnter / OnBodyExit on the behaviours of the trigger's object (with the collider that came
// in) and of the other collider's object (with the trigger).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody;

class Collider : public Behaviour {
public:
    static void Reflect(TypeBuilder<Collider>& t);

    bool isTrigger = false;
    int layer = 0;
    Vector3 center{};

    ColliderId Id() const { return _id; }
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool trigger);
    void SetLayer(int newLayer);
    // The body that moves this collider: one on this object, if any.
    Rigidbody* AttachedBody() const;

    // Rebuilds the shape after fields changed in code.
    void Refresh();

protected:
    virtual ShapeDesc Shape() const = 0;
    // Characters are made differently; everything else goes through AddCollider.
    virtual ColliderId Create(PhysicsWorld& world);
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    ColliderId _id = INVALID_COLLIDER;
    friend class PhysicsSystem;
};

class BoxCollider : public Collider {
public:
    static void Reflect(TypeBuilder<BoxCollider>& t);
    Vector3 size{1, 1, 1};

protected:
    ShapeDesc Shape() const override;
};

class SphereCollider : public Collider {
public:
    static void Reflect(TypeBuilder<SphereCollider>& t);
    float radius = 0.5f;

protected:
    ShapeDesc Shape() const override;
};

class CapsuleCollider : public Collider {
public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
    float radius = 0.5f;
    float height = 2.0f;

protected:
    ShapeDesc Shape() const override;
};

// A static triangle mesh: a list of vertices and three indices per triangle.
class MeshCollider : public Collider {
public:
    static void Reflect(TypeBuilder<MeshCollider>& t);
    std::vector<Vector3> vertices;
    std::vector<int> indices;

protected:
    ShapeDesc Shape() const override;
};

// Makes the colliders of its object move: dynamically (forces, gravity) or kinematically (the
// transform moves it; its velocity reads back as the distance moved over the last step).
class Rigidbody : public Behaviour {
public:
    static void Reflect(TypeBuilder<Rigidbody>& t);

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    void AddForce(const Vector3& force);
    void AddImpulse(const Vector3& impulse);

protected:
    void OnEnabled() override;
};

// An upright capsule moved by a displacement per frame with collide-and-slide, step offset and
// slope limit. Gravity is the caller's.
class CharacterMover : public Collider {
public:
    static void Reflect(TypeBuilder<CharacterMover>& t);

    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    float skinWidth = 0.02f;

    MoveResult Move(const Vector3& displacement);
    bool IsGrounded() const;
    // True when the object was moved by other code since the capsule last followed it.
    bool MovedExternally() const;
    // The last move's displacement over the frame time.
    Vector3 Velocity() const { return _velocity; }
    // Puts the capsule (and the object) somewhere else at once.
    void Teleport(const Vector3& position);

protected:
    ShapeDesc Shape() const override;
    ColliderId Create(PhysicsWorld& world) override;

private:
    Vector3 _velocity{};
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
};

class Physics {
public:
    static PhysicsWorld& World();
    // Every hit along the ray, nearest first (each collider once). `out` is replaced.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::vector<RaycastHit>& out,
                          uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& out,
                        uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false);
    static void SetLayerCollision(int a, int b, bool collide) { World().SetLayerCollision(a, b, collide); }
    static Collider* FromId(ColliderId id);
};

class PhysicsSystem : public WorldSystem {
public:
    static PhysicsSystem& Get();
    PhysicsWorld& WorldRef() { return *_world; }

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
    std::vector<Collider*> _order;  // creation order, for pose syncing
    std::vector<TriggerEvent> _events;
    std::vector<Behaviour*> _receivers;
};

void RegisterPhysicsTypes();

}  // namespace engine
