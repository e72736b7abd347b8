/*
 * Turns glTF accessors into plain arrays of floats or unsigned integers, with their byte ranges
 * checked first. Floats and UInts both start with Locate, which checks the accessor and gets its
 * bytes through View, the check of a buffer view against its buffer; the copy loops then rely on
 * those checks. The caller's `what` text opens the messages, so an error names the data being
 * read. The object keeps a reference to the model, which must outlive it and the spans that View
 * hands out.
 */
#include "engine/content/GltfAccessors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

bool GltfAccessors::Floats(int index, int components, const char* what, std::vector<float>& out, size_t& count, std::string& error) const {
    const tinygltf::Accessor* a = nullptr;
    const uint8_t* base = nullptr;
    size_t stride = 0;
    if (!Locate(index, what, a, base, stride, error)) return false;
    const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a->type));
    if (have != components) {
        error = std::string(what) + ": accessor " + std::to_string(index) + " has " + std::to_string(have) + " components, " +
                std::to_string(components) + " expected";
        return false;
    }
    count = a->count;
    out.assign(count * static_cast<size_t>(components), 0.0f);
    if (!base) return true;  // no buffer view: all zeros
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a->componentType));
    for (size_t e = 0; e < count; ++e) {
        // Elements may lie further apart than their size. For three floats with a stride of 24,
        // element 2 starts at byte 48, its component 1 is at byte 52, and the value goes to
        // out[7].
        const uint8_t* p = base + e * stride;
        for (int c = 0; c < components; ++c) out[e * static_cast<size_t>(components) + static_cast<size_t>(c)] = Component(p + c * csize, a->componentType, a->normalized);
    }
    return true;
}

bool GltfAccessors::UInts(int index, int components, const char* what, std::vector<uint32_t>& out, size_t& count, std::string& error) const {
    const tinygltf::Accessor* a = nullptr;
    const uint8_t* base = nullptr;
    size_t stride = 0;
    if (!Locate(index, what, a, base, stride, error)) return false;
    const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a->type));
    const int ct = a->componentType;
    // A float holds whole numbers exactly only up to 2^24, so indices are read here as integers
    // and keep their full 32 bits; float and signed accessors are refused.
    if (have != components || (ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                               ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        error = std::string(what) + ": accessor " + std::to_string(index) + " is not " + std::to_string(components) + " unsigned integers an element";
        return false;
    }
    count = a->count;
    out.assign(count * static_cast<size_t>(components), 0u);
    if (!base) return true;
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(ct));
    for (size_t e = 0; e < count; ++e) {
        const uint8_t* p = base + e * stride;
        for (int c = 0; c < components; ++c) {
            const uint8_t* q = p + c * csize;
            // The wider types are copied with memcpy, since the address in the file's bytes need
            // not be aligned for them.
            uint32_t v = 0;
            if (csize == 1) v = *q;
            else if (csize == 2) { uint16_t s; std::memcpy(&s, q, 2); v = s; }
            else std::memcpy(&v, q, 4);
            out[e * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
        }
    }
    return true;
}

bool GltfAccessors::View(int index, const char* what, std::span<const uint8_t>& out, std::string& error) const {
    if (index < 0 || static_cast<size_t>(index) >= _m.bufferViews.size()) {
        error = std::string(what) + ": buffer view " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::BufferView& v = _m.bufferViews[static_cast<size_t>(index)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= _m.buffers.size()) {
        error = std::string(what) + ": buffer view " + std::to_string(index) + " names buffer " + std::to_string(v.buffer) + ", which does not exist";
        return false;
    }
    const std::vector<unsigned char>& data = _m.buffers[static_cast<size_t>(v.buffer)].data;
    // The sum is made in 64 bits so that it does not wrap where size_t has 32.
    if (static_cast<uint64_t>(v.byteOffset) + static_cast<uint64_t>(v.byteLength) > data.size()) {
        error = std::string(what) + ": buffer view " + std::to_string(index) + " (" + std::to_string(v.byteLength) + " bytes at " +
                std::to_string(v.byteOffset) + ") runs past its buffer of " + std::to_string(data.size()) + " bytes";
        return false;
    }
    out = std::span<const uint8_t>(data.data() + v.byteOffset, v.byteLength);
    return true;
}

// Reads one component as a float. Normalized integers are scaled to 0..1 or -1..1; the signed ones
// are clamped because the lowest value overshoots: -128 / 127 is about -1.008 and becomes -1. A
// NaN or infinite float becomes 0, so callers can compare and sum the results without testing for
// them.
float GltfAccessors::Component(const uint8_t* p, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return std::isfinite(f) ? f : 0.0f; }
        case TINYGLTF_COMPONENT_TYPE_BYTE: { int8_t v; std::memcpy(&v, p, 1); return normalized ? std::max(v / 127.0f, -1.0f) : v; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_SHORT: { int16_t v; std::memcpy(&v, p, 2); return normalized ? std::max(v / 32767.0f, -1.0f) : v; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t v; std::memcpy(&v, p, 2); return normalized ? v / 65535.0f : v; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t v; std::memcpy(&v, p, 4); return static_cast<float>(v); }
        default: return 0.0f;
    }
}

// On success `base` points at the accessor's first element, or is null when the accessor names no
// buffer view. In that case `stride` is not set, so callers must test `base` before they use
// either.
bool GltfAccessors::Locate(int index, const char* what, const tinygltf::Accessor*& a, const uint8_t*& base, size_t& stride, std::string& error) const {
    if (index < 0 || static_cast<size_t>(index) >= _m.accessors.size()) {
        error = std::string(what) + ": accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    a = &_m.accessors[static_cast<size_t>(index)];
    const std::string at = std::string(what) + ": accessor " + std::to_string(index);
    if (a->sparse.isSparse) {
        error = at + " is sparse, which models for this game do not use";
        return false;
    }
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a->type));
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a->componentType));
    if (comps <= 0 || csize <= 0) {
        error = at + " has an unknown element type";
        return false;
    }
    base = nullptr;
    if (a->bufferView < 0) return true;
    std::span<const uint8_t> view;
    if (!View(a->bufferView, what, view, error)) return false;
    const size_t element = static_cast<size_t>(comps) * static_cast<size_t>(csize);
    const int declared = _m.bufferViews[static_cast<size_t>(a->bufferView)].byteStride;
    // A byteStride of 0 means that the elements are packed with no gap.
    stride = declared > 0 ? static_cast<size_t>(declared) : element;
    if (stride < element) {
        error = at + ": a stride of " + std::to_string(stride) + " bytes is shorter than its " + std::to_string(element) + "-byte elements";
        return false;
    }
    if (a->count > 0) {
        // The last element needs its own bytes but not the gap after it: three 12-byte elements
        // with a stride of 16 end at 16 * 2 + 12 = 44, so a view of 44 bytes is enough.
        const uint64_t end = static_cast<uint64_t>(a->byteOffset) + static_cast<uint64_t>(stride) * (a->count - 1) + element;
        // An element takes at least one byte, so a count above the view's size cannot fit. Testing
        // the count by itself also refuses one so large that the product above wrapped.
        if (a->count > view.size() || end > view.size()) {
            error = at + ": " + std::to_string(a->count) + " elements run past the end of buffer view " + std::to_string(a->bufferView);
            return false;
        }
    }
    base = view.data() + a->byteOffset;
    return true;
}
}  // namespace engine
