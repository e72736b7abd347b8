#pragma once
// A static triangle mesh: a list of vertices and three indices per triangle. Under a Rigidbody
// it moves kinematically (a triangle soup has no inside to give it mass).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    static void Reflect(TypeBuilder<MeshCollider>& t);
    std::vector<Vector3> vertices;
    std::vector<int> indices;

protected:
    ShapeDesc Shape() const override;
    const char* ShapeField() const override { return "indices"; }
    std::optional<ColliderRefusal> Refusal() const override;
};

}  // namespace engine
