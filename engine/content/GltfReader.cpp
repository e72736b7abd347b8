#include "engine/content/GltfReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>

#include "engine/content/ImageFiles.h"
#include "engine/content/ModelAsset.h"
#include "engine/content/Texture.h"
#include "engine/content/TinyGltf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Extensions a file may require that change nothing we rely on: quantized attributes are read
// through the same normalised-integer path as any other accessor.
constexpr const char* SUPPORTED_REQUIRED[] = {"KHR_mesh_quantization"};

// Our space mirrors the file's along X (ModelAsset.h).
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
Quaternion Mirror(const Quaternion& q) { return {q.x, -q.y, -q.z, q.w}; }
Matrix4 Mirror(const Matrix4& m) {
    Matrix4 r = m;
    for (int i = 0; i < 4; ++i) {
        r(0, i) = -r(0, i);
        r(i, 0) = -r(i, 0);
    }
    return r;  // S * m * S with S = diag(-1, 1, 1, 1): row 0 and column 0 flip, their corner twice
}

std::string Ix(const char* what, size_t i) { return std::string(what) + " " + std::to_string(i); }

// Reads accessors into floats (or whole numbers) after checking that every byte they name lies
// inside the file's buffers.
class Accessors {
public:
    explicit Accessors(const tinygltf::Model& m) : _m(m) {}

    // `components` is what the caller needs (3 for a vec3); other shapes are refused.
    bool Floats(int index, int components, const char* what, std::vector<float>& out, size_t& count, std::string& error) const {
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
            const uint8_t* p = base + e * stride;
            for (int c = 0; c < components; ++c) out[e * static_cast<size_t>(components) + static_cast<size_t>(c)] = Component(p + c * csize, a->componentType, a->normalized);
        }
        return true;
    }

    // Whole numbers of an unsigned integer accessor (indices, joints).
    bool UInts(int index, int components, const char* what, std::vector<uint32_t>& out, size_t& count, std::string& error) const {
        const tinygltf::Accessor* a = nullptr;
        const uint8_t* base = nullptr;
        size_t stride = 0;
        if (!Locate(index, what, a, base, stride, error)) return false;
        const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a->type));
        const int ct = a->componentType;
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
                uint32_t v = 0;
                if (csize == 1) v = *q;
                else if (csize == 2) { uint16_t s; std::memcpy(&s, q, 2); v = s; }
                else std::memcpy(&v, q, 4);
                out[e * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
            }
        }
        return true;
    }

    size_t Count(int index) const { return index >= 0 && static_cast<size_t>(index) < _m.accessors.size() ? _m.accessors[static_cast<size_t>(index)].count : 0; }

    // The bytes of buffer view `index`, checked against its buffer.
    bool View(int index, const char* what, std::span<const uint8_t>& out, std::string& error) const {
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
        if (static_cast<uint64_t>(v.byteOffset) + static_cast<uint64_t>(v.byteLength) > data.size()) {
            error = std::string(what) + ": buffer view " + std::to_string(index) + " (" + std::to_string(v.byteLength) + " bytes at " +
                    std::to_string(v.byteOffset) + ") runs past its buffer of " + std::to_string(data.size()) + " bytes";
            return false;
        }
        out = std::span<const uint8_t>(data.data() + v.byteOffset, v.byteLength);
        return true;
    }

private:
    static float Component(const uint8_t* p, int type, bool normalized) {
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

    bool Locate(int index, const char* what, const tinygltf::Accessor*& a, const uint8_t*& base, size_t& stride, std::string& error) const {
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
        stride = declared > 0 ? static_cast<size_t>(declared) : element;
        if (stride < element) {
            error = at + ": a stride of " + std::to_string(stride) + " bytes is shorter than its " + std::to_string(element) + "-byte elements";
            return false;
        }
        if (a->count > 0) {
            const uint64_t end = static_cast<uint64_t>(a->byteOffset) + static_cast<uint64_t>(stride) * (a->count - 1) + element;
            if (a->count > view.size() || end > view.size()) {
                error = at + ": " + std::to_string(a->count) + " elements run past the end of buffer view " + std::to_string(a->bufferView);
                return false;
            }
        }
        base = view.data() + a->byteOffset;
        return true;
    }

    const tinygltf::Model& _m;
};

// tinygltf hands images to a callback while it parses, with bytes it has not range-checked; we
// take none of them there and decode each image afterwards from its checked buffer view.
bool KeepImageForLater(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

TextureWrap WrapOf(int mode) {
    switch (mode) {
        case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE: return TextureWrap::Clamp;
        case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT: return TextureWrap::Mirror;
        default: return TextureWrap::Repeat;
    }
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
        if (std::fabs(det) < 1e-12f) continue;
        const float r = 1.0f / det;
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
    if (mat.Determinant() < 0.0f) pose.scale.x = -pose.scale.x;
    const float sx = pose.scale.x != 0 ? pose.scale.x : 1, sy = pose.scale.y != 0 ? pose.scale.y : 1, sz = pose.scale.z != 0 ? pose.scale.z : 1;
    const Vector3 x = cols[0] / sx, y = cols[1] / sy, z = cols[2] / sz;
    // Rotation matrix to quaternion (the matrix's axes are columns).
    const float tr = x.x + y.y + z.z;
    Quaternion q;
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

// Where the reader puts what it reads: the model's own lists.
struct ModelParts {
    std::vector<ModelNode>& nodes;
    std::vector<int>& roots;
    std::vector<ModelMesh>& meshes;
    std::vector<ModelSkin>& skins;
    std::vector<NodeClip>& clips;
    std::vector<std::shared_ptr<Material>>& materials;
    std::vector<std::shared_ptr<Texture>>& textures;
};

class Reader {
public:
    Reader(const tinygltf::Model& m, ModelParts out) : _m(m), _acc(m), _out(out) {}

    bool Run(std::string& error) {
        for (const std::string& ext : _m.extensionsRequired) {
            bool known = false;
            for (const char* s : SUPPORTED_REQUIRED) known = known || ext == s;
            if (!known) {
                error = "needs the extension " + ext + ", which the game does not read";
                return false;
            }
        }
        return Textures(error) && Materials(error) && Meshes(error) && Nodes(error) && Skins(error) && Clips(error);
    }

private:
    bool Textures(std::string& error) {
        // Pixels per image, decoded once even when several textures share it.
        std::vector<std::shared_ptr<Texture>> decoded(_m.images.size());
        for (size_t i = 0; i < _m.textures.size(); ++i) {
            const tinygltf::Texture& t = _m.textures[i];
            const std::string at = Ix("texture", i);
            if (t.source < 0 || static_cast<size_t>(t.source) >= _m.images.size()) {
                error = at + ": image " + std::to_string(t.source) + " does not exist";
                return false;
            }
            const size_t img = static_cast<size_t>(t.source);
            if (!decoded[img]) {
                const tinygltf::Image& image = _m.images[img];
                if (image.bufferView < 0) {
                    error = Ix("image", img) + ": not embedded in the file (\"" + image.uri + "\")";
                    return false;
                }
                std::span<const uint8_t> bytes;
                if (!_acc.View(image.bufferView, Ix("image", img).c_str(), bytes, error)) return false;
                DecodedImage pixels;
                std::string reason;
                if (!DecodeImage(bytes, false, pixels, reason)) {
                    error = Ix("image", img) + (image.name.empty() ? "" : " \"" + image.name + "\"") + ": " + reason;
                    return false;
                }
                decoded[img] = Texture::FromPixels(pixels.width, pixels.height, std::move(pixels.rgba));
            }
            TextureSampler sampler;
            sampler.wrapU = sampler.wrapV = TextureWrap::Repeat;  // the format's default
            if (t.sampler >= 0) {
                if (static_cast<size_t>(t.sampler) >= _m.samplers.size()) {
                    error = at + ": sampler " + std::to_string(t.sampler) + " does not exist";
                    return false;
                }
                const tinygltf::Sampler& s = _m.samplers[static_cast<size_t>(t.sampler)];
                sampler.magnify = s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? TextureFilter::Nearest : TextureFilter::Linear;
                sampler.mipmaps = s.minFilter < 0 || (s.minFilter != TINYGLTF_TEXTURE_FILTER_NEAREST && s.minFilter != TINYGLTF_TEXTURE_FILTER_LINEAR);
                sampler.minify = (s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST || s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST ||
                                  s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR)
                                     ? TextureFilter::Nearest
                                     : TextureFilter::Linear;
                sampler.wrapU = WrapOf(s.wrapS);
                sampler.wrapV = WrapOf(s.wrapT);
            }
            // Each texture its own sampler; pixels are copied only when an image is shared.
            std::shared_ptr<Texture> texture = decoded[img];
            bool used = false;
            for (const auto& existing : _out.textures) used = used || existing == texture;
            if (used) texture = Texture::FromPixels(texture->Width(), texture->Height(), texture->Pixels());
            texture->SetSampler(sampler);
            _out.textures.push_back(texture);
        }
        return true;
    }

    bool TextureRef(int index, const std::string& at, std::shared_ptr<Texture>& out, std::string& error) {
        if (index < 0) return true;
        if (static_cast<size_t>(index) >= _out.textures.size()) {
            error = at + ": texture " + std::to_string(index) + " does not exist";
            return false;
        }
        out = _out.textures[static_cast<size_t>(index)];
        return true;
    }

    bool Materials(std::string& error) {
        for (size_t i = 0; i < _m.materials.size(); ++i) {
            const tinygltf::Material& src = _m.materials[i];
            const std::string at = Ix("material", i);
            auto mat = Material::Create("standard");
            mat->SetName(src.name.empty() ? "Material" + std::to_string(i) : src.name);
            const auto& pbr = src.pbrMetallicRoughness;
            if (pbr.baseColorFactor.size() == 4)
                mat->SetColor(Material::MAIN_COLOR, Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                                                         static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])));
            mat->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
            mat->SetFloat("_Glossiness", 1.0f - static_cast<float>(pbr.roughnessFactor));
            std::shared_ptr<Texture> base, mr, normal, emissive;
            if (!TextureRef(pbr.baseColorTexture.index, at, base, error) || !TextureRef(pbr.metallicRoughnessTexture.index, at, mr, error) ||
                !TextureRef(src.normalTexture.index, at, normal, error) || !TextureRef(src.emissiveTexture.index, at, emissive, error))
                return false;
            if (base) mat->SetTexture(Material::MAIN_TEXTURE, base);
            if (mr) mat->SetTexture("_MetallicGlossMap", mr);
            if (normal) {
                mat->SetTexture("_BumpMap", normal);
                mat->SetFloat("_BumpScale", static_cast<float>(src.normalTexture.scale));
            }
            float strength = 1.0f;
            if (auto it = src.extensions.find("KHR_materials_emissive_strength"); it != src.extensions.end() && it->second.Has("emissiveStrength"))
                strength = static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
            if (src.emissiveFactor.size() == 3) {
                const Color e(static_cast<float>(src.emissiveFactor[0]) * strength, static_cast<float>(src.emissiveFactor[1]) * strength,
                              static_cast<float>(src.emissiveFactor[2]) * strength, 1.0f);
                if (e.r > 0 || e.g > 0 || e.b > 0) mat->SetColor("_EmissionColor", e);
            }
            if (emissive) mat->SetTexture("_EmissionMap", emissive);
            if (src.alphaMode == "MASK") {
                mat->EnableKeyword("_ALPHATEST_ON");
                mat->SetFloat("_Cutoff", static_cast<float>(src.alphaCutoff));
            } else if (src.alphaMode == "BLEND") {
                mat->EnableKeyword("_ALPHABLEND_ON");
            }
            if (src.doubleSided) mat->EnableKeyword("_DOUBLESIDED_ON");
            _out.materials.push_back(std::move(mat));
        }
        return true;
    }

    std::shared_ptr<Material> DefaultMaterial() {
        if (!_default) {
            _default = Material::Create("standard");
            _default->SetName("Default");
        }
        return _default;
    }

    bool Meshes(std::string& error) {
        for (size_t mi = 0; mi < _m.meshes.size(); ++mi) {
            const tinygltf::Mesh& src = _m.meshes[mi];
            ModelMesh out;
            out.name = src.name.empty() ? "Mesh" + std::to_string(mi) : src.name;
            std::vector<Vector3> pos, nrm;
            std::vector<Vector2> uv;
            std::vector<Vector4> tan, weights;
            std::vector<JointIndices> joints;
            std::vector<uint32_t> indices;
            std::vector<Submesh> submeshes;
            bool anyTangents = false, anySkin = false, wantTangents = false;
            std::vector<std::pair<size_t, size_t>> missingTangents;  // vertex ranges of primitives without them
            for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
                const tinygltf::Primitive& p = src.primitives[pi];
                const std::string at = Ix("mesh", mi) + " primitive " + std::to_string(pi);
                if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != TINYGLTF_MODE_TRIANGLE_STRIP && p.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
                    error = at + ": drawing mode " + std::to_string(p.mode) + " (points or lines); models are made of triangles";
                    return false;
                }
                auto attr = [&](const char* name) {
                    auto it = p.attributes.find(name);
                    return it == p.attributes.end() ? -1 : it->second;
                };
                const int posIndex = attr("POSITION");
                if (posIndex < 0) {
                    error = at + ": no POSITION attribute";
                    return false;
                }
                std::vector<float> f;
                size_t n = 0, count = 0;
                if (!_acc.Floats(posIndex, 3, (at + " POSITION").c_str(), f, n, error)) return false;
                const size_t first = pos.size();
                for (size_t v = 0; v < n; ++v) pos.push_back(Mirror(Vector3{f[v * 3], f[v * 3 + 1], f[v * 3 + 2]}));
                auto checkCount = [&](const char* name) {
                    if (count == n) return true;
                    error = at + " " + name + ": " + std::to_string(count) + " values for " + std::to_string(n) + " positions";
                    return false;
                };
                nrm.resize(pos.size());
                const bool hasNormals = attr("NORMAL") >= 0;
                if (hasNormals) {
                    if (!_acc.Floats(attr("NORMAL"), 3, (at + " NORMAL").c_str(), f, count, error) || !checkCount("NORMAL")) return false;
                    for (size_t v = 0; v < n; ++v) nrm[first + v] = Mirror(Vector3{f[v * 3], f[v * 3 + 1], f[v * 3 + 2]}).Normalized();
                }
                uv.resize(pos.size());
                if (attr("TEXCOORD_0") >= 0) {
                    if (!_acc.Floats(attr("TEXCOORD_0"), 2, (at + " TEXCOORD_0").c_str(), f, count, error) || !checkCount("TEXCOORD_0")) return false;
                    for (size_t v = 0; v < n; ++v) uv[first + v] = {f[v * 2], f[v * 2 + 1]};
                }
                tan.resize(pos.size(), Vector4{1, 0, 0, 1});
                if (attr("TANGENT") >= 0) {
                    if (!_acc.Floats(attr("TANGENT"), 4, (at + " TANGENT").c_str(), f, count, error) || !checkCount("TANGENT")) return false;
                    // Mirrored: the direction's x flips, and so does the handedness the sign records.
                    for (size_t v = 0; v < n; ++v) tan[first + v] = {-f[v * 4], f[v * 4 + 1], f[v * 4 + 2], f[v * 4 + 3] < 0.0f ? 1.0f : -1.0f};
                    anyTangents = true;
                } else {
                    missingTangents.emplace_back(first, n);
                }
                joints.resize(pos.size(), JointIndices{0, 0, 0, 0});
                weights.resize(pos.size(), Vector4{1, 0, 0, 0});
                if (attr("JOINTS_0") >= 0 || attr("WEIGHTS_0") >= 0) {
                    std::vector<uint32_t> j;
                    if (!_acc.UInts(attr("JOINTS_0"), 4, (at + " JOINTS_0").c_str(), j, count, error) || !checkCount("JOINTS_0")) return false;
                    if (!_acc.Floats(attr("WEIGHTS_0"), 4, (at + " WEIGHTS_0").c_str(), f, count, error) || !checkCount("WEIGHTS_0")) return false;
                    for (size_t v = 0; v < n; ++v) {
                        Vector4 w{f[v * 4], f[v * 4 + 1], f[v * 4 + 2], f[v * 4 + 3]};
                        JointIndices ji{};
                        for (size_t k = 0; k < 4; ++k) {
                            if (j[v * 4 + k] >= ModelSkin::MAX_JOINTS) {
                                error = at + " JOINTS_0: vertex " + std::to_string(v) + " names joint " + std::to_string(j[v * 4 + k]) + "; a skin has at most " +
                                        std::to_string(ModelSkin::MAX_JOINTS);
                                return false;
                            }
                            ji[k] = static_cast<uint8_t>(j[v * 4 + k]);
                        }
                        const float sum = w.x + w.y + w.z + w.w;
                        w = sum > 1e-6f ? w / sum : Vector4{1, 0, 0, 0};
                        joints[first + v] = ji;
                        weights[first + v] = w;
                    }
                    anySkin = true;
                }
                const size_t firstIndex = indices.size();
                std::vector<uint32_t> local;
                if (p.indices >= 0) {
                    if (!_acc.UInts(p.indices, 1, (at + " indices").c_str(), local, count, error)) return false;
                } else {
                    local.resize(n);
                    for (size_t v = 0; v < n; ++v) local[v] = static_cast<uint32_t>(v);
                }
                for (uint32_t i : local) {
                    if (i >= n) {
                        error = at + ": index " + std::to_string(i) + " is past its " + std::to_string(n) + " vertices";
                        return false;
                    }
                }
                if (p.mode == TINYGLTF_MODE_TRIANGLE_STRIP || p.mode == TINYGLTF_MODE_TRIANGLE_FAN) {
                    std::vector<uint32_t> list;
                    for (size_t k = 2; k < local.size(); ++k) {
                        if (p.mode == TINYGLTF_MODE_TRIANGLE_FAN) list.insert(list.end(), {local[0], local[k - 1], local[k]});
                        else if (k % 2 == 0) list.insert(list.end(), {local[k - 2], local[k - 1], local[k]});
                        else list.insert(list.end(), {local[k - 1], local[k - 2], local[k]});
                    }
                    local.swap(list);
                }
                local.resize(local.size() - local.size() % 3);
                for (uint32_t i : local) indices.push_back(static_cast<uint32_t>(first) + i);
                if (!hasNormals) {
                    std::vector<uint32_t> own(indices.begin() + static_cast<std::ptrdiff_t>(firstIndex), indices.end());
                    Normals(pos, own, first, n, nrm);
                }
                submeshes.push_back({static_cast<uint32_t>(firstIndex), static_cast<uint32_t>(indices.size() - firstIndex)});
                std::shared_ptr<Material> material;
                if (p.material >= 0) {
                    if (static_cast<size_t>(p.material) >= _out.materials.size()) {
                        error = at + ": material " + std::to_string(p.material) + " does not exist";
                        return false;
                    }
                    material = _out.materials[static_cast<size_t>(p.material)];
                    wantTangents = wantTangents || _m.materials[static_cast<size_t>(p.material)].normalTexture.index >= 0;
                } else {
                    material = DefaultMaterial();
                }
                out.materials.push_back(std::move(material));
            }
            auto mesh = std::make_shared<Mesh>();
            std::string reason;
            if (!mesh->SetData(std::move(pos), nrm, uv, indices, reason) || !mesh->SetSubmeshes(std::move(submeshes), reason)) {
                error = Ix("mesh", mi) + ": " + reason;
                return false;
            }
            if (wantTangents || anyTangents) {
                if (!missingTangents.empty()) {
                    const std::vector<Vector4> made = Tangents(mesh->Positions(), nrm, uv, indices);
                    for (const auto& [first, n] : missingTangents)
                        for (size_t v = first; v < first + n; ++v) tan[v] = made[v];
                }
                if (!mesh->SetTangents(std::move(tan), reason)) {
                    error = Ix("mesh", mi) + ": " + reason;
                    return false;
                }
            }
            if (anySkin && !mesh->SetSkin(std::move(joints), std::move(weights), ModelSkin::MAX_JOINTS, reason)) {
                error = Ix("mesh", mi) + ": " + reason;
                return false;
            }
            out.mesh = std::move(mesh);
            _out.meshes.push_back(std::move(out));
        }
        return true;
    }

    bool Nodes(std::string& error) {
        if (_m.nodes.size() > ModelAsset::MAX_NODES) {
            error = std::to_string(_m.nodes.size()) + " nodes; a model may have at most " + std::to_string(ModelAsset::MAX_NODES);
            return false;
        }
        auto& nodes = _out.nodes;
        nodes.resize(_m.nodes.size());
        for (size_t i = 0; i < _m.nodes.size(); ++i) {
            const tinygltf::Node& src = _m.nodes[i];
            ModelNode& n = nodes[i];
            const std::string at = Ix("node", i);
            n.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
            std::replace(n.name.begin(), n.name.end(), '/', '_');  // a slash would split the object's path
            if (src.matrix.size() == 16) {
                n.rest = Decompose(src.matrix);
            } else {
                if (src.translation.size() == 3)
                    n.rest.position = {static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]), static_cast<float>(src.translation[2])};
                if (src.rotation.size() == 4)
                    n.rest.rotation = Quaternion(static_cast<float>(src.rotation[0]), static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]),
                                                 static_cast<float>(src.rotation[3]))
                                          .Normalized();
                if (src.scale.size() == 3) n.rest.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]), static_cast<float>(src.scale[2])};
            }
            n.rest.position = Mirror(n.rest.position);
            n.rest.rotation = Mirror(n.rest.rotation);
            if (src.mesh >= 0 && static_cast<size_t>(src.mesh) >= _out.meshes.size()) {
                error = at + ": mesh " + std::to_string(src.mesh) + " does not exist";
                return false;
            }
            if (src.skin >= 0 && static_cast<size_t>(src.skin) >= _m.skins.size()) {
                error = at + ": skin " + std::to_string(src.skin) + " does not exist";
                return false;
            }
            n.mesh = src.mesh;
            n.skin = src.mesh >= 0 ? src.skin : -1;
            for (int c : src.children) {
                if (c < 0 || static_cast<size_t>(c) >= _m.nodes.size() || static_cast<size_t>(c) == i) {
                    error = at + ": child " + std::to_string(c) + " does not exist";
                    return false;
                }
                if (nodes[static_cast<size_t>(c)].parent >= 0) {
                    error = Ix("node", static_cast<size_t>(c)) + " has two parents";
                    return false;
                }
                nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
                n.children.push_back(c);
            }
        }
        // With one parent each, a cycle is the only way to climb more steps than there are nodes.
        for (size_t i = 0; i < nodes.size(); ++i) {
            int p = nodes[i].parent;
            for (size_t steps = 0; p >= 0; ++steps, p = nodes[static_cast<size_t>(p)].parent) {
                if (steps > nodes.size()) {
                    error = Ix("node", i) + " is its own ancestor";
                    return false;
                }
            }
        }
        const int sceneIndex = _m.defaultScene >= 0 ? _m.defaultScene : 0;
        if (!_m.scenes.empty() && static_cast<size_t>(sceneIndex) < _m.scenes.size()) {
            for (int r : _m.scenes[static_cast<size_t>(sceneIndex)].nodes) {
                if (r < 0 || static_cast<size_t>(r) >= nodes.size() || nodes[static_cast<size_t>(r)].parent >= 0) {
                    error = "scene " + std::to_string(sceneIndex) + ": root node " + std::to_string(r) + " does not exist or has a parent";
                    return false;
                }
                _out.roots.push_back(r);
            }
        } else {
            for (size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].parent < 0) _out.roots.push_back(static_cast<int>(i));
        }
        return true;
    }

    bool Skins(std::string& error) {
        for (size_t si = 0; si < _m.skins.size(); ++si) {
            const tinygltf::Skin& src = _m.skins[si];
            const std::string at = Ix("skin", si);
            ModelSkin skin;
            skin.name = src.name;
            if (src.joints.empty() || src.joints.size() > ModelSkin::MAX_JOINTS) {
                error = at + ": " + std::to_string(src.joints.size()) + " joints; a skin has 1 to " + std::to_string(ModelSkin::MAX_JOINTS);
                return false;
            }
            for (int j : src.joints) {
                if (j < 0 || static_cast<size_t>(j) >= _out.nodes.size()) {
                    error = at + ": joint node " + std::to_string(j) + " does not exist";
                    return false;
                }
                skin.joints.push_back(j);
            }
            skin.inverseBind.assign(skin.joints.size(), Matrix4::Identity());
            if (src.inverseBindMatrices >= 0) {
                std::vector<float> f;
                size_t count = 0;
                if (!_acc.Floats(src.inverseBindMatrices, 16, (at + " inverse bind matrices").c_str(), f, count, error)) return false;
                if (count < skin.joints.size()) {
                    error = at + ": " + std::to_string(count) + " inverse bind matrices for " + std::to_string(skin.joints.size()) + " joints";
                    return false;
                }
                for (size_t j = 0; j < skin.joints.size(); ++j) {
                    Matrix4 m;
                    std::copy_n(f.data() + j * 16, 16, m.m);
                    skin.inverseBind[j] = Mirror(m);
                }
            }
            skin.boundsMin.assign(skin.joints.size(), Vector3{});
            skin.boundsMax.assign(skin.joints.size(), Vector3{});
            skin.hasBounds.assign(skin.joints.size(), false);
            _out.skins.push_back(std::move(skin));
        }
        // Each joint's box from the vertices it moves, in its bind space.
        for (const ModelNode& n : _out.nodes) {
            if (n.skin < 0 || n.mesh < 0) continue;
            ModelSkin& skin = _out.skins[static_cast<size_t>(n.skin)];
            const Mesh& mesh = *_out.meshes[static_cast<size_t>(n.mesh)].mesh;
            if (!mesh.IsSkinned()) continue;
            const auto& pos = mesh.Positions();
            const auto& joints = mesh.Joints();
            const auto& weights = mesh.Weights();
            for (size_t v = 0; v < pos.size(); ++v) {
                const float w[4] = {weights[v].x, weights[v].y, weights[v].z, weights[v].w};
                for (size_t k = 0; k < 4; ++k) {
                    if (w[k] <= 0.0f) continue;
                    const size_t j = joints[v][k];
                    if (j >= skin.joints.size()) {
                        error = Ix("mesh", static_cast<size_t>(n.mesh)) + ": vertex " + std::to_string(v) + " names joint " + std::to_string(j) + " of " +
                                Ix("skin", static_cast<size_t>(n.skin)) + ", which has " + std::to_string(skin.joints.size());
                        return false;
                    }
                    const Vector3 p = skin.inverseBind[j].MultiplyPoint(pos[v]);
                    if (!skin.hasBounds[j]) {
                        skin.boundsMin[j] = skin.boundsMax[j] = p;
                        skin.hasBounds[j] = true;
                    } else {
                        skin.boundsMin[j] = Vector3::Min(skin.boundsMin[j], p);
                        skin.boundsMax[j] = Vector3::Max(skin.boundsMax[j], p);
                    }
                }
            }
        }
        return true;
    }

    bool Clips(std::string& error) {
        for (size_t ai = 0; ai < _m.animations.size(); ++ai) {
            const tinygltf::Animation& src = _m.animations[ai];
            const std::string at = Ix("animation", ai) + (src.name.empty() ? "" : " \"" + src.name + "\"");
            std::vector<NodeChannel> channels;
            for (size_t ci = 0; ci < src.channels.size(); ++ci) {
                const tinygltf::AnimationChannel& ch = src.channels[ci];
                const std::string cat = at + " channel " + std::to_string(ci);
                if (ch.target_path == "weights" || ch.target_node < 0) continue;  // morph weights: our models have none
                NodeChannel out;
                if (ch.target_path == "translation") out.path = ChannelPath::Translation;
                else if (ch.target_path == "rotation") out.path = ChannelPath::Rotation;
                else if (ch.target_path == "scale") out.path = ChannelPath::Scale;
                else {
                    error = cat + ": unknown target \"" + ch.target_path + "\"";
                    return false;
                }
                if (static_cast<size_t>(ch.target_node) >= _out.nodes.size()) {
                    error = cat + ": node " + std::to_string(ch.target_node) + " does not exist";
                    return false;
                }
                if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= src.samplers.size()) {
                    error = cat + ": sampler " + std::to_string(ch.sampler) + " does not exist";
                    return false;
                }
                const tinygltf::AnimationSampler& s = src.samplers[static_cast<size_t>(ch.sampler)];
                if (s.interpolation == "STEP") out.interpolation = ChannelInterpolation::Step;
                else if (s.interpolation == "CUBICSPLINE") out.interpolation = ChannelInterpolation::CubicSpline;
                else if (s.interpolation.empty() || s.interpolation == "LINEAR") out.interpolation = ChannelInterpolation::Linear;
                else {
                    error = cat + ": unknown interpolation \"" + s.interpolation + "\"";
                    return false;
                }
                out.node = ch.target_node;
                size_t keys = 0, values = 0;
                if (!_acc.Floats(s.input, 1, (cat + " key times").c_str(), out.times, keys, error)) return false;
                for (size_t k = 1; k < keys; ++k) {
                    if (!(out.times[k] >= out.times[k - 1])) {
                        error = cat + ": key times go backwards at key " + std::to_string(k);
                        return false;
                    }
                }
                if (keys > 0 && out.times.front() < 0.0f) {
                    error = cat + ": a key before time 0";
                    return false;
                }
                const int width = static_cast<int>(out.Width());
                if (!_acc.Floats(s.output, width, (cat + " key values").c_str(), out.values, values, error)) return false;
                const size_t expected = keys * (out.interpolation == ChannelInterpolation::CubicSpline ? 3 : 1);
                if (values != expected) {
                    error = cat + ": " + std::to_string(values) + " key values for " + std::to_string(keys) + " key times";
                    return false;
                }
                for (size_t v = 0; v < values; ++v) {
                    float* p = out.values.data() + v * static_cast<size_t>(width);
                    if (out.path == ChannelPath::Translation) p[0] = -p[0];
                    if (out.path == ChannelPath::Rotation) p[1] = -p[1], p[2] = -p[2];
                }
                channels.push_back(std::move(out));
            }
            _out.clips.emplace_back(src.name.empty() ? "Clip" + std::to_string(ai) : src.name, std::move(channels));
        }
        return true;
    }

    const tinygltf::Model& _m;
    Accessors _acc;
    ModelParts _out;
    std::shared_ptr<Material> _default;
};

}  // namespace

bool GltfReader::Read(std::span<const uint8_t> bytes, const std::string&, ModelAsset& out, std::string& error) {
    // The container's header first: tinygltf reads past a short one.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        error = "not a glTF binary file (.glb): the header is missing";
        return false;
    }
    uint32_t version = 0, length = 0;
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&length, bytes.data() + 8, 4);
    if (version != 2) {
        error = "glTF binary version " + std::to_string(version) + "; the game reads version 2";
        return false;
    }
    if (length > bytes.size() || length < 20) {
        error = "the header says " + std::to_string(length) + " bytes, the file has " + std::to_string(bytes.size());
        return false;
    }
    tinygltf::Model model;
    std::string err, warn;
    try {
        tinygltf::TinyGLTF loader;
        loader.SetImageLoader(&KeepImageForLater, nullptr);
        if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), length, "")) {
            while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
            std::replace(err.begin(), err.end(), '\n', ';');
            error = err.empty() ? "not a valid glTF binary file" : err;
            return false;
        }
        return Reader(model, {out._nodes, out._roots, out._meshes, out._skins, out._clips, out._materials, out._textures}).Run(error);
    } catch (const std::exception& e) {
        error = std::string("not a valid glTF binary file: ") + e.what();
        return false;
    }
}

}  // namespace engine
