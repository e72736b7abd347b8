#pragma once
// Reads glTF 2.0 binary files (.glb) into a ModelAsset. The container and its JSON are parsed by
// tinygltf; everything it leaves unchecked is checked here before a byte is read: every index
// (node, mesh, accessor, buffer view, material, texture, sampler, skin, joint) against its list,
// every accessor's range against its buffer view and the view's against its buffer, the node
// hierarchy for cycles, clip key times for order. Images are decoded by the engine's checked
// decoders (ImageFiles.h), never by tinygltf.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class ModelAsset;

class GltfReader {
public:
    // False with the reason (without the file's name) when the bytes are not a model we read.
    static bool Read(std::span<const uint8_t> bytes, const std::string& name, ModelAsset& out, std::string& error);
};

}  // namespace engine
