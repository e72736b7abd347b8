#pragma once
// Physics queries for game code, answered with collider components: ray casts through the
// scene's physics world, and the collision matrix.
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class PhysicsWorld;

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
    static void SetLayerCollision(int a, int b, bool collide);
    static Collider* FromId(ColliderId id);
};

// Registers the collider and body components with the content loader.
void RegisterPhysicsTypes();

}  // namespace engine
