#pragma once
// A sphere; a non-uniform scale takes its largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    static void Reflect(TypeBuilder<SphereCollider>& t);
    float radius = 0.5f;

protected:
    ShapeDesc Shape() const override;
    const char* ShapeField() const override { return "radius"; }
};

}  // namespace engine
