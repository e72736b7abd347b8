/*
 * Ties a character's capsule in the physics world to its scene object. Move first brings the
 * capsule to the object, lets the world slide it, then writes the resulting place back to the
 * object. The capsule's centre is the object's position plus center, so conversions between the
 * two add or subtract that offset.
 */
#include "engine/physics/CharacterMover.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterMover::Reflect(TypeBuilder<CharacterMover>& t) {
    t.Inherit<Collider>()
        .Field("radius", &CharacterMover::radius)
        .Field("height", &CharacterMover::height)
        .Field("stepOffset", &CharacterMover::stepOffset)
        .Field("slopeLimit", &CharacterMover::slopeLimit)
        .Field("skinWidth", &CharacterMover::skinWidth);
}

ShapeDesc CharacterMover::Shape() const { return ShapeDesc::Capsule(radius, height); }

// Passes neither rotation nor scale, so turning or scaling the object leaves the capsule upright
// and its radius and height as given.
CharacterDesc CharacterMover::DescribeCharacter() const {
    CharacterDesc d;
    d.radius = radius;
    d.height = std::max(height, 2.0f * radius);
    d.stepOffset = stepOffset;
    d.slopeLimit = slopeLimit;
    d.skinWidth = skinWidth;
    d.layer = std::clamp(layer, 0, LAYER_COUNT - 1);
    d.position = ToPhys(GetTransform().Position() + center);
    d.userData = const_cast<CharacterMover*>(this);
    return d;
}

std::optional<ColliderRefusal> CharacterMover::Refusal() const { return PhysicsWorld::CheckCharacter(DescribeCharacter()); }

// Replaces the base version, so the world makes a character instead of a plain collider; Register
// still stores the id.
ColliderId CharacterMover::Create(PhysicsWorld& world) { return world.AddCharacter(DescribeCharacter()); }

MoveResult CharacterMover::Move(const Vector3& displacement) {
    if (_id == INVALID_COLLIDER || !IsActiveAndEnabled()) return {};
    PhysicsWorld& world = PhysicsSystem::Get().WorldRef();
    // The object may have been moved by other code since the last move.
    PhysVec3 expected = ToPhys(GetTransform().Position() + center);
    if (world.GetPosition(_id) != expected) world.SetCharacterPosition(_id, expected);
    MoveResult r = world.MoveCharacter(_id, ToPhys(displacement));
    GetTransform().SetPosition(ToVector3(r.position) - center);
    float dt = Time::DeltaTime();
    // Uses the distance really covered, not the one asked for: 0.1 m in 0.02 s gives 5 m/s. A
    // frame without time gives zero.
    _velocity = dt > 0.0f ? ToVector3(r.moved) / dt : Vector3{};
    return r;
}

// Also true after center is edited, since the comparison includes it.
bool CharacterMover::MovedExternally() const {
    if (_id == INVALID_COLLIDER) return false;
    return PhysicsSystem::Get().WorldRef().GetPosition(_id) != ToPhys(GetTransform().Position() + center);
}

bool CharacterMover::IsGrounded() const { return _id != INVALID_COLLIDER && PhysicsSystem::Get().WorldRef().IsGrounded(_id); }

void CharacterMover::Teleport(const Vector3& position) {
    // The object moves even without a capsule; one created later starts from this position.
    GetTransform().SetPosition(position);
    if (_id != INVALID_COLLIDER) PhysicsSystem::Get().WorldRef().SetCharacterPosition(_id, ToPhys(position + center));
}

}  // namespace engine
