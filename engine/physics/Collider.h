#pragma once
// A collider: a shape on a scene object that takes part in physics (contacts, triggers, rays).
// Each kind of shape is a subclass (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
// and the CharacterMover's capsule); a Rigidbody on the same object makes it move.
//
// Registration rules (what the physics system relies on):
// - The collider is made in the physics world when it is first enabled; disabling it takes it
//   out of every contact, trigger and query until it is enabled again.
// - A shape the world refuses (no volume, a mesh without triangles) leaves the collider without
//   a handle: it is never registered, logs once per attempt, and takes part in nothing. Content
//   that builds such a collider is refused at start-up (the type's content check).
// - Destroying the collider, or its object, takes it out of the world and the system at once.
#include <optional>

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;
class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    static void Reflect(TypeBuilder<Collider>& t);
    ~Collider() override;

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
    // The field content names for the shape's size, to point a refused shape at.
    virtual const char* ShapeField() const = 0;
    // Why the physics world would refuse this collider as it stands, if it would.
    virtual std::optional<ColliderRefusal> Refusal() const;
    // Characters are made differently; everything else goes through AddCollider.
    virtual ColliderId Create(PhysicsWorld& world);
    ColliderDesc Describe() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    ColliderId _id = INVALID_COLLIDER;

private:
    friend class PhysicsSystem;
    void Register(PhysicsSystem& system);
    void Unregister();
};

}  // namespace engine

// The scenario runner still reaches the body and the character through this header from
// before the physics components had files of their own; once it includes them itself these
// two lines go. Everything else includes what it uses.
#include "engine/physics/CharacterMover.h"  // IWYU pragma: export
#include "engine/physics/Rigidbody.h"       // IWYU pragma: export
