#pragma once
// Geometry the glTF reader works out: the file's space mirrored into ours, smooth normals and
// tangents for normal maps when a file leaves them out, and a node's matrix taken apart.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/animation/NodeClip.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::gltf {

// Our space mirrors the file's along X (ModelAsset.h).
Vector3 Mirror(const Vector3& v);
Quaternion Mirror(const Quaternion& q);
Matrix4 Mirror(const Matrix4& m);

// Area-weighted vertex normals of the triangles in `idx`, written for vertices [first, first + count).
void Normals(const std::vector<Vector3>& pos, const std::vector<uint32_t>& idx, size_t first, size_t count, std::vector<Vector3>& out);

std::vector<Vector4> Tangents(const std::vector<Vector3>& pos, const std::vector<Vector3>& nrm, const std::vector<Vector2>& uv,
                              const std::vector<uint32_t>& idx);

// A column-major 4x4 matrix as glTF writes it; a negative determinant becomes a negative X scale.
NodePose Decompose(const std::vector<double>& m);

}  // namespace engine::gltf
