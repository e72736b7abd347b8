#pragma once
// A model: what one glTF 2.0 binary file (.glb) holds, in the engine's terms: a node hierarchy,
// meshes with their materials and textures, skins and animation clips. A `Model` component
// (engine/render/Model.h) places it in a scene.
//
// Conventions (the art pipeline's, art/README.md): metres, Y up, a model faces +Z. The file's
// space is right-handed and ours left-handed, so the reader mirrors X on everything it reads
// (positions, normals, tangents, rotations, bind matrices, clip keys); that keeps the front at
// +Z and the triangles' winding as our meshes have it.
//
// A broken file (bad header, an index or range out of bounds, a texture that does not decode,
// an extension it needs that we do not read) fails the load with the file named and the reason;
// nothing of it is kept. Only what the file embeds is read: a file that points at other files
// is refused, so a model never reaches outside content/.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/NodeClip.h"
#include "engine/content/Asset.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"

namespace engine {

class Material;
class Mesh;
class Texture;

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    NodePose rest;  // the file's own pose, local to the parent
    int mesh = -1;
    int skin = -1;
};

struct ModelMesh {
    std::string name;
    std::shared_ptr<Mesh> mesh;
    // One per submesh (the file's primitives, in order).
    std::vector<std::shared_ptr<Material>> materials;
};

struct ModelSkin {
    // Shaders take this many joint matrices at most (64 x 3 rows stays within the 256 uniform
    // vectors every GLES 3 device has).
    static constexpr size_t MAX_JOINTS = 64;

    std::string name;
    std::vector<int> joints;  // node indices
    std::vector<Matrix4> inverseBind;
    // The box around the vertices each joint moves, in that joint's own space at bind time
    // (empty when no vertex follows it): posed by the joints, they bound the skinned mesh.
    std::vector<Vector3> boundsMin, boundsMax;
    std::vector<bool> hasBounds;
};

class ModelAsset : public Asset {
public:
    static constexpr size_t MAX_NODES = 4096;

    static std::shared_ptr<ModelAsset> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    // Reads .glb bytes; `name` starts every error message.
    static std::shared_ptr<ModelAsset> FromBytes(std::span<const uint8_t> bytes, const std::string& name, std::string& error);

    const std::vector<ModelNode>& Nodes() const { return _nodes; }
    // Nodes without a parent, in file order.
    const std::vector<int>& Roots() const { return _roots; }
    const std::vector<ModelMesh>& Meshes() const { return _meshes; }
    const std::vector<ModelSkin>& Skins() const { return _skins; }
    const std::vector<NodeClip>& Clips() const { return _clips; }
    const std::vector<std::shared_ptr<Material>>& Materials() const { return _materials; }
    const std::vector<std::shared_ptr<Texture>>& Textures() const { return _textures; }

    // -1 / nullptr when there is none of that name (the first one when names repeat).
    int FindNode(std::string_view name) const;
    int FindClip(std::string_view name) const;
    const NodeClip* Clip(std::string_view name) const;

    size_t MemoryBytes() const override;

private:
    friend class GltfReader;
    std::vector<ModelNode> _nodes;
    std::vector<int> _roots;
    std::vector<ModelMesh> _meshes;
    std::vector<ModelSkin> _skins;
    std::vector<NodeClip> _clips;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<std::shared_ptr<Texture>> _textures;
};

}  // namespace engine
