#pragma once
// The character's capsule in the scene: an upright capsule moved by a displacement per frame with
// collide-and-slide, step offset and slope limit (CollideAndSlide does the geometry). Gravity is
// the caller's. The object's origin is `center` below the capsule's centre (feet at the origin
// when `center` is half the height).
#include "engine/physics/Collider.h"

namespace engine {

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
    const char* ShapeField() const override { return "radius"; }
    std::optional<ColliderRefusal> Refusal() const override;
    ColliderId Create(PhysicsWorld& world) override;

private:
    CharacterDesc DescribeCharacter() const;
    Vector3 _velocity{};
};

}  // namespace engine
