/*
 * Exposes a capsule's radius and height to content and describes it to physics.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/physics/PhysicsConvert.h"

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

ShapeDesc CapsuleCollider::Shape() const {
    // Radius 0.5 with height 0.6 passes 1.0, just the caps.
    ShapeDesc s = ShapeDesc::Capsule(radius, std::max(height, 2.0f * radius));
    s.center = ToPhys(center);
    return s;
}

}  // namespace engine
