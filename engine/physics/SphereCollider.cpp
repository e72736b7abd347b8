/*
 * Describes a sphere to the physics side from its radius and converted centre, and adds the radius
 * to the fields reflected by Collider.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/Reflection.h"
#include "engine/physics/PhysicsConvert.h"

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Inherit<Collider>().Field("radius", &SphereCollider::radius); }

ShapeDesc SphereCollider::Shape() const {
    ShapeDesc s = ShapeDesc::Sphere(radius);
    s.center = ToPhys(center);
    return s;
}

}  // namespace engine
