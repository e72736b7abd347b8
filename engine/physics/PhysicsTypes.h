#pragma once
// Plain descriptions handed to and returned by the physics world. Nothing here knows about
// the backend; collider components fill these in from their scene objects.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsMath.h"

namespace engine {

// A collider handle. Zero is never a live collider. Handles of removed colliders stay dead:
// a slot that is reused gets a different handle.
using ColliderId = uint32_t;
constexpr ColliderId INVALID_COLLIDER = 0;

constexpr int LAYER_COUNT = 32;
constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

inline constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? (1u << layer) : 0u;
}

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A collision shape in the collider's local space. `center` offsets the shape from the
// collider's origin (the origin stays the body's centre of mass).
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    PhysVec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box
    float radius = 0.5f;                     // Sphere, Capsule
    float height = 2.0f;                     // Capsule: full height along local y, caps included
    PhysVec3 center{};
    // Mesh: a static triangle soup, three indices a triangle. Only static and kinematic
    // colliders may use it. A mesh has no inside: it is hit only where its surface is crossed.
    std::vector<PhysVec3> vertices;
    std::vector<uint32_t> indices;

    static ShapeDesc Box(const PhysVec3& halfExtents) {
        ShapeDesc d;
        d.kind = ShapeKind::Box;
        d.halfExtents = halfExtents;
        return d;
    }
    static ShapeDesc Sphere(float radius) {
        ShapeDesc d;
        d.kind = ShapeKind::Sphere;
        d.radius = radius;
        return d;
    }
    static ShapeDesc Capsule(float radius, float height) {
        ShapeDesc d;
        d.kind = ShapeKind::Capsule;
        d.radius = radius;
        d.height = height;
        return d;
    }
    static ShapeDesc Mesh(std::vector<PhysVec3> vertices, std::vector<uint32_t> indices) {
        ShapeDesc d;
        d.kind = ShapeKind::Mesh;
        d.vertices = std::move(vertices);
        d.indices = std::move(indices);
        return d;
    }
};

enum class BodyType { Static, Kinematic, Dynamic };

struct ColliderDesc {
    ShapeDesc shape;
    PhysVec3 position{};
    PhysQuat rotation{};
    // Scales the shape (and its centre offset). Spheres take the largest axis; capsules take
    // the largest of x and z for the radius and y for the height.
    PhysVec3 scale{1, 1, 1};
    bool isTrigger = false;
    int layer = 0;  // 0..31
    BodyType bodyType = BodyType::Static;
    float mass = 1.0f;  // dynamic bodies only
    float friction = 0.5f;
    float restitution = 0.0f;
    void* userData = nullptr;
};

struct PhysPose {
    PhysVec3 position{};
    PhysQuat rotation{};
};

// An upright capsule moved by MoveCharacter. `position` is the capsule's centre.
struct CharacterDesc {
    float radius = 0.4f;
    float height = 1.8f;       // full height, caps included; at least 2 * radius
    float stepOffset = 0.3f;   // highest ledge climbed without jumping
    float slopeLimit = 45.0f;  // degrees; steeper ground is slid down, not walked up
    float skinWidth = 0.02f;   // gap kept to surfaces so sweeps never start in contact
    int layer = 0;
    PhysVec3 position{};
    void* userData = nullptr;
};

struct MoveResult {
    PhysVec3 position{};   // where the character ended
    PhysVec3 moved{};      // the displacement actually applied
    bool collidedSides = false;
    bool collidedAbove = false;
    bool collidedBelow = false;
    bool grounded = false;
};

struct RayHit {
    ColliderId collider = INVALID_COLLIDER;
    PhysVec3 point{};
    PhysVec3 normal{};
    float distance = 0;
};

// Why the world refuses a collider or character description (see PhysicsWorld::CheckCollider).
struct ColliderRefusal {
    enum class Cause {
        Layer,  // outside 0..31
        Pose,   // position or rotation not finite
        Scale,  // a zero or non-finite scale leaves the shape without volume
        Shape,  // the shape's own size, radius or triangles
        Body,   // a shape the body type cannot have (a dynamic triangle mesh)
    };
    Cause cause = Cause::Shape;
    std::string reason;
};

struct TriggerEvent {
    enum Type { Enter, Exit };
    Type type = Enter;
    ColliderId trigger = INVALID_COLLIDER;
    ColliderId other = INVALID_COLLIDER;
};

}  // namespace engine
