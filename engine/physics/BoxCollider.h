#pragma once
// A box centred on the collider's origin (plus its centre offset), `size` along each local axis.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static void Reflect(TypeBuilder<BoxCollider>& t);
    Vector3 size{1, 1, 1};

protected:
    ShapeDesc Shape() const override;
    const char* ShapeField() const override { return "size"; }
};

}  // namespace engine
