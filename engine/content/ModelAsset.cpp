/*
 * Loads a model from disk or from memory and answers lookups by name on the result. The disk path
 * checks the file, reads it whole and hands the bytes to the in-memory path, where GltfReader
 * fills the model's private lists directly. Failure at any stage gives a null pointer and a
 * message that starts with the content path or name; on success the error string is left
 * untouched.
 */
#include "engine/content/ModelAsset.h"

#include <fstream>
#include <system_error>

#include "engine/content/GltfReader.h"
#include "engine/content/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Far beyond any model of ours (the largest is a few hundred kilobytes), and small enough that
// a mistaken file cannot take the memory of a phone.
constexpr uintmax_t MAX_MODEL_FILE_BYTES = 64u << 20;

}  // namespace

std::shared_ptr<ModelAsset> ModelAsset::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    std::error_code ec;
    // The error_code overload reports trouble without throwing, so a missing file, a directory and
    // a failed query all end here.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = contentPath + ": no such model in the content folder";
        return nullptr;
    }
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is allocated, so the limit also bounds the memory taken. A file of
    // exactly the limit passes.
    if (ec || size > MAX_MODEL_FILE_BYTES) {
        error = contentPath + ": " + (ec ? "cannot read the file" : std::to_string(size) + " bytes is too large for a model");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A read that comes up short, say because the file shrank after it was measured, counts as a
    // failure.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = contentPath + ": cannot read the file";
        return nullptr;
    }
    return FromBytes(bytes, contentPath, error);
}

std::shared_ptr<ModelAsset> ModelAsset::FromBytes(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
    auto model = std::make_shared<ModelAsset>();
    std::string reason;
    // The reader writes straight into the new model, so a failed read may leave it half filled;
    // returning null drops it whole.
    if (!GltfReader::Read(bytes, name, *model, reason)) {
        error = name + ": " + reason;
        return nullptr;
    }
    return model;
}

int ModelAsset::FindNode(std::string_view name) const {
    for (size_t i = 0; i < _nodes.size(); ++i)
        if (_nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

int ModelAsset::FindClip(std::string_view name) const {
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].Name() == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers into the model's own clip list, so it must not outlive the model.
const NodeClip* ModelAsset::Clip(std::string_view name) const {
    const int i = FindClip(name);
    return i < 0 ? nullptr : &_clips[static_cast<size_t>(i)];
}

size_t ModelAsset::MemoryBytes() const {
    size_t total = sizeof(ModelAsset) + _nodes.size() * sizeof(ModelNode);
    for (const ModelMesh& m : _meshes)
        if (m.mesh) total += m.mesh->MemoryBytes();
    for (const auto& t : _textures)
        if (t) total += t->MemoryBytes();
    // Key times and values are counted as floats: 10 times with 30 values add 160 bytes.
    for (const NodeClip& c : _clips)
        for (const NodeChannel& ch : c.Channels()) total += (ch.times.size() + ch.values.size()) * sizeof(float);
    return total;
}

}  // namespace engine
