/*
 * Exposes a box's size to content and describes the box to physics.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/Reflection.h"
#include "engine/physics/PhysicsConvert.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Inherit<Collider>().Field("size", &BoxCollider::size); }

ShapeDesc BoxCollider::Shape() const {
    // Shapes take half extents: size 2 passes 1.
    ShapeDesc s = ShapeDesc::Box(ToPhys(size * 0.5f));
    s.center = ToPhys(center);
    return s;
}

}  // namespace engine
