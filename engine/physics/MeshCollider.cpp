#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/content/Reflection.h"
#include "engine/physics/PhysicsConvert.h"

namespace engine {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Inherit<Collider>().Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

ShapeDesc MeshCollider::Shape() const {
    std::vector<PhysVec3> v;
    v.reserve(vertices.size());
    for (const Vector3& p : vertices) v.push_back(ToPhys(p));
    // Every index goes through as it is: the world refuses a mesh with a bad one rather than
    // building some other mesh than the one described.
    std::vector<uint32_t> idx(indices.begin(), indices.end());
    ShapeDesc s = ShapeDesc::Mesh(std::move(v), std::move(idx));
    s.center = ToPhys(center);
    return s;
}

std::optional<ColliderRefusal> MeshCollider::Refusal() const {
    for (int i : indices)
        if (i < 0) return ColliderRefusal{ColliderRefusal::Cause::Shape, "mesh index " + std::to_string(i) + " is negative"};
    return Collider::Refusal();
}

}  // namespace engine
