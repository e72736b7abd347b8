#pragma once
// The glTF reader's view of a file's accessors and buffer views: every byte range is checked
// against the buffers before it is read, so a file that lies about its sizes is refused, not read past.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/content/TinyGltf.h"

namespace engine {

// Reads accessors into floats (or whole numbers) after checking that every byte they name lies
// inside the file's buffers.
class GltfAccessors {
public:
    explicit GltfAccessors(const tinygltf::Model& m) : _m(m) {}

    // `components` is what the caller needs (3 for a vec3); other shapes are refused.
    bool Floats(int index, int components, const char* what, std::vector<float>& out, size_t& count, std::string& error) const;

    // Whole numbers of an unsigned integer accessor (indices, joints).
    bool UInts(int index, int components, const char* what, std::vector<uint32_t>& out, size_t& count, std::string& error) const;

    size_t Count(int index) const { return index >= 0 && static_cast<size_t>(index) < _m.accessors.size() ? _m.accessors[static_cast<size_t>(index)].count : 0; }

    // The bytes of buffer view `index`, checked against its buffer.
    bool View(int index, const char* what, std::span<const uint8_t>& out, std::string& error) const;

private:
    static float Component(const uint8_t* p, int type, bool normalized);

    bool Locate(int index, const char* what, const tinygltf::Accessor*& a, const uint8_t*& base, size_t& stride, std::string& error) const;

    const tinygltf::Model& _m;
};


}  // namespace engine
