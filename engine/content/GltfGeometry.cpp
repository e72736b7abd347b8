/*
 * Converts glTF geometry into the engine's mirrored space and derives what a file may leave out.
 * Mirror flips X for points, rotations and matrices, and the three forms have to agree, or nodes,
 * skins and vertices would drift apart. Normals and Tangents add up per-triangle vectors at the
 * vertices and normalize at the end; they index without bounds checks, so the indices must be
 * valid beforehand. Decompose works in the file's space and leaves the mirroring to its caller.
 */
#include "engine/content/GltfGeometry.h"

#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"

namespace engine::gltf {

Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps the turn about X and reverses the turns about Y and Z.
Quaternion Mirror(const Quaternion& q) { return {q.x, -q.y, -q.z, q.w}; }
Matrix4 Mirror(const Matrix4& m) {
    Matrix4 r = m;
    for (int i = 0; i < 4; ++i) {
        r(0, i) = -r(0, i);
        r(i, 0) = -r(i, 0);
    }
    return r;  // S * m * S with S = diag(-1, 1, 1, 1): row 0 and column 0 flip, their corner twice
}

void Normals(const std::vector<Vector3>& pos, const std::vector<uint32_t>& idx, size_t first, size_t count, std::vector<Vector3>& out) {
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3& a = pos[idx[t]];
        // Our winding makes the cross product point inwards (Mesh.h).
        const Vector3 face = -Vector3::Cross(pos[idx[t + 1]] - a, pos[idx[t + 2]] - a);
        for (size_t k = 0; k < 3; ++k) out[idx[t + k]] += face;
    }
    for (size_t i = first; i < first + count; ++i) out[i] = out[i].Normalized();
}

// Tangents along +u; the bitangent a normal map's +Y follows points to lower v (image rows run
// top first), which the sign in w records.
std::vector<Vector4> Tangents(const std::vector<Vector3>& pos, const std::vector<Vector3>& nrm, const std::vector<Vector2>& uv,
                              const std::vector<uint32_t>& idx) {
    std::vector<Vector3> tan(pos.size()), bit(pos.size());
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        const Vector3 e1 = pos[b] - pos[a], e2 = pos[c] - pos[a];
        const float du1 = uv[b].x - uv[a].x, dv1 = uv[b].y - uv[a].y, du2 = uv[c].x - uv[a].x, dv2 = uv[c].y - uv[a].y;
        const float det = du1 * dv2 - du2 * dv1;
        // A triangle whose texture coordinates have no area gives no direction, and dividing by
        // its determinant would blow up.
        if (std::fabs(det) < 1e-12f) continue;
        const float r = 1.0f / det;
        // With corners (0,0,0), (1,0,0), (0,1,0) and uv (0,0), (1,0), (0,1), det is 1, dpdu is
        // (1,0,0) and dpdv is (0,1,0).
        const Vector3 dpdu = (e1 * dv2 - e2 * dv1) * r, dpdv = (e2 * du1 - e1 * du2) * r;
        for (uint32_t v : {a, b, c}) {
            tan[v] += dpdu;
            bit[v] += -dpdv;
        }
    }
    std::vector<Vector4> out(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        const Vector3& n = nrm[i];
        Vector3 t = tan[i] - n * Vector3::Dot(n, tan[i]);
        // With no usable tangent, one perpendicular to the normal is made. The Y axis is used when
        // the normal lies close to X, where a cross product with X would nearly vanish.
        if (t.SqrMagnitude() < 1e-12f) t = std::fabs(n.x) < 0.9f ? Vector3::Cross(n, {1, 0, 0}) : Vector3::Cross(n, {0, 1, 0});
        t = t.Normalized();
        const float w = Vector3::Dot(Vector3::Cross(n, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        out[i] = {t.x, t.y, t.z, w};
    }
    return out;
}

NodePose Decompose(const std::vector<double>& m) {
    Matrix4 mat;
    for (int i = 0; i < 16; ++i) mat.m[i] = static_cast<float>(m[static_cast<size_t>(i)]);
    NodePose pose;
    pose.position = mat.GetPosition();
    Vector3 cols[3];
    for (int c = 0; c < 3; ++c) cols[c] = mat.GetColumn(c).Xyz();
    pose.scale = {cols[0].Magnitude(), cols[1].Magnitude(), cols[2].Magnitude()};
    // A rotation cannot express a reflection, so the sign goes into one scale; dividing by it
    // below leaves three axes that form a proper rotation.
    if (mat.Determinant() < 0.0f) pose.scale.x = -pose.scale.x;
    // An axis scaled to zero is divided by 1 instead, which avoids NaN.
    const float sx = pose.scale.x != 0 ? pose.scale.x : 1, sy = pose.scale.y != 0 ? pose.scale.y : 1, sz = pose.scale.z != 0 ? pose.scale.z : 1;
    const Vector3 x = cols[0] / sx, y = cols[1] / sy, z = cols[2] / sz;
    // Rotation matrix to quaternion (the matrix's axes are columns).
    const float tr = x.x + y.y + z.z;
    Quaternion q;
    // The branches pick the largest quaternion component to divide by, which keeps s away from
    // zero. A quarter turn about Z has trace 1, so s is about 2.83 and both z and w come out at
    // about 0.707.
    if (tr > 0.0f) {
        const float s = std::sqrt(tr + 1.0f) * 2.0f;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    pose.rotation = q.Normalized();
    return pose;
}

}  // namespace engine::gltf
