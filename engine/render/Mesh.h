#pragma once
// Triangle meshes: the built-in primitives and mesh assets from content.
//
// Triangles are wound clockwise seen from outside in the left-handed world; the camera's view
// matrix mirrors z, so on screen front faces come out counter-clockwise, GL's default.
//
// Built-in primitives (object space, centred on the origin):
//   Box       1 x 1 x 1
//   Sphere    radius 0.5
//   Capsule   radius 0.5, 2 tall along y
//   Cylinder  radius 0.5, 2 tall along y
//   Plane     10 x 10 in the xz plane, facing +y
//   Torus     ring radius 0.5 in the xz plane, tube radius 0.2
//
// Mesh asset JSON (flat number lists; normals and uvs optional, normals are computed when
// left out):
//   {"positions": [x, y, z, ...], "normals": [x, y, z, ...], "uvs": [u, v, ...], "indices": [0, 1, 2, ...]}
//
// Models (ModelAsset) add what their files carry: tangents for normal maps, up to four joint
// influences a vertex for skinning, and submeshes: index ranges each drawn with the renderer's
// material of the same slot. A mesh without submeshes is one range over every index.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/math/Vector.h"

namespace engine {

enum class PrimitiveMesh { None, Box, Sphere, Capsule, Cylinder, Plane, Torus };

struct Submesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

using JointIndices = std::array<uint8_t, 4>;

class Mesh : public Asset {
public:
    static std::shared_ptr<Mesh> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    static std::shared_ptr<Mesh> FromText(std::string_view json, const std::string& name, std::string& error);

    // Built once and shared; nullptr for PrimitiveMesh::None.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveMesh kind);

    const std::vector<Vector3>& Positions() const { return _positions; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& Uvs() const { return _uvs; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    size_t TriangleCount() const { return _indices.size() / 3; }
    const Vector3& BoundsMin() const { return _boundsMin; }
    const Vector3& BoundsMax() const { return _boundsMax; }

    // Replaces the geometry. Empty normals are computed from the triangles, empty uvs are
    // zeros. Refused (mesh unchanged) when the lists do not fit together.
    bool SetData(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
                 std::vector<uint32_t> indices, std::string& error);

    // xyz along +u in object space, w the sign that gives the bitangent: cross(normal, xyz) * w.
    const std::vector<Vector4>& Tangents() const { return _tangents; }
    bool HasTangents() const { return !_tangents.empty(); }
    // One per vertex, or empty to drop them. Refused for another count.
    bool SetTangents(std::vector<Vector4> tangents, std::string& error);

    // Joint influences: indices into the skin's joint list and their weights (summing to 1).
    const std::vector<JointIndices>& Joints() const { return _joints; }
    const std::vector<Vector4>& Weights() const { return _weights; }
    bool IsSkinned() const { return !_joints.empty(); }
    // One of each per vertex, or both empty. Refused for another count or a joint index of
    // `jointCount` or more.
    bool SetSkin(std::vector<JointIndices> joints, std::vector<Vector4> weights, size_t jointCount, std::string& error);

    // The ranges of Indices() drawn one by one; one range over all when none were set.
    size_t SubmeshCount() const { return _submeshes.empty() ? 1 : _submeshes.size(); }
    Submesh GetSubmesh(size_t index) const;
    // Ranges must lie within Indices() and hold whole triangles; refused otherwise.
    bool SetSubmeshes(std::vector<Submesh> submeshes, std::string& error);

    uint64_t Version() const { return _version; }
    size_t MemoryBytes() const override;

private:
    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<uint32_t> _indices;
    std::vector<Vector4> _tangents;
    std::vector<JointIndices> _joints;
    std::vector<Vector4> _weights;
    std::vector<Submesh> _submeshes;
    Vector3 _boundsMin;
    Vector3 _boundsMax;
    uint64_t _version = 1;
};

}  // namespace engine
