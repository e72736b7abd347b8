#pragma once
// A capsule along the local y axis, `height` from cap to cap; never shorter than its two caps.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
    float radius = 0.5f;
    float height = 2.0f;

protected:
    ShapeDesc Shape() const override;
    const char* ShapeField() const override { return "radius"; }
};

}  // namespace engine
