/*
 * Reads a binary glTF file into the lists of a ModelAsset. GltfReader::Read checks the container
 * header, lets tinygltf parse the bytes into a temporary model, and gives that model to Reader,
 * which converts it in steps: textures, materials, meshes, nodes, skins, clips. Each list keeps
 * the file's order, so the file's own numbers serve as indices into the results, and later steps
 * check and use what earlier ones appended. Numbers taken from the file are tested before they
 * index anything, and the first fault ends the read with a message naming the element. Geometry,
 * poses, bind matrices and key values are mirrored along X on the way.
 */
#include "engine/content/GltfReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>

#include "engine/content/GltfAccessors.h"
#include "engine/content/GltfGeometry.h"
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

std::string Ix(const char* what, size_t i) { return std::string(what) + " " + std::to_string(i); }


// tinygltf hands images to a callback while it parses, with bytes it has not range-checked; we
// take none of them there and decode each image afterwards from its checked buffer view.
bool KeepImageForLater(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

// Repeat is the glTF default, and a mode that is not recognised gets it too.
TextureWrap WrapOf(int mode) {
    switch (mode) {
        case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE: return TextureWrap::Clamp;
        case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT: return TextureWrap::Mirror;
        default: return TextureWrap::Repeat;
    }
}

using gltf::Decompose;
using gltf::Mirror;
using gltf::Normals;
using gltf::Tangents;

// Where the reader puts what it reads: the model's own lists.
struct ModelParts {
    // These are references into the ModelAsset, so each step writes straight into the result. When
    // a later step fails, the lists keep what was added before it, and the caller has to discard
    // the asset.
    std::vector<ModelNode>& nodes;
    std::vector<int>& roots;
    std::vector<ModelMesh>& meshes;
    std::vector<ModelSkin>& skins;
    std::vector<NodeClip>& clips;
    std::vector<std::shared_ptr<Material>>& materials;
    std::vector<std::shared_ptr<Texture>>& textures;
};

// Converts one parsed model, once: the steps append to the output lists, so a second Run would add
// everything again and break the match between file numbers and list positions. The model is held
// by reference and must outlive the Reader.
class Reader {
public:
    Reader(const tinygltf::Model& m, ModelParts out) : _m(m), _acc(m), _out(out) {}

    bool Run(std::string& error) {
        // Just the extensions a file requires can stop it. One that is merely listed as used is
        // optional by the format's rules, so it is ignored here and the plain data is read.
        for (const std::string& ext : _m.extensionsRequired) {
            bool known = false;
            for (const char* s : SUPPORTED_REQUIRED) known = known || ext == s;
            if (!known) {
                error = "needs the extension " + ext + ", which the game does not read";
                return false;
            }
        }
        // The order matters. Materials look up textures, meshes look up materials, nodes check
        // their mesh numbers, skins need both nodes and meshes for the joint boxes, and clips
        // check their target nodes. The && chain stops at the first step that returns false, with
        // its message in error.
        return Textures(error) && Materials(error) && Meshes(error) && Nodes(error) && Skins(error) && Clips(error);
    }

private:
    // Produces one Texture for each glTF texture, which pairs an image with a sampler. An image is
    // decoded when the first texture names it, so an image that no texture uses is never decoded.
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
                // A negative buffer view means that the image is given by a uri, and this reader
                // opens no second file.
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
                // A filter the file leaves out is negative in tinygltf. It fails the comparison
                // with NEAREST here and so becomes Linear.
                sampler.magnify = s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? TextureFilter::Nearest : TextureFilter::Linear;
                // In glTF the two plain minification filters, NEAREST and LINEAR, mean no mipmaps;
                // the other four name a mipmap mode. A missing filter also gets mipmaps.
                sampler.mipmaps = s.minFilter < 0 || (s.minFilter != TINYGLTF_TEXTURE_FILTER_NEAREST && s.minFilter != TINYGLTF_TEXTURE_FILTER_LINEAR);
                // The first half of a filter's name says how pixels within one level are sampled,
                // so NEAREST_MIPMAP_LINEAR counts as Nearest. The half that blends between levels
                // is not carried over.
                sampler.minify = (s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST || s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST ||
                                  s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR)
                                     ? TextureFilter::Nearest
                                     : TextureFilter::Linear;
                sampler.wrapU = WrapOf(s.wrapS);
                sampler.wrapV = WrapOf(s.wrapT);
            }
            // Each texture its own sampler; pixels are copied only when an image is shared.
            std::shared_ptr<Texture> texture = decoded[img];
            // The sampler belongs to the Texture object, so two glTF textures cannot share one
            // object even when they share an image. If textures 0 and 1 both name image 0, texture
            // 0 takes the decoded object and texture 1 gets a copy; without the copy, SetSampler
            // for texture 1 would also change texture 0.
            bool used = false;
            for (const auto& existing : _out.textures) used = used || existing == texture;
            if (used) texture = Texture::FromPixels(texture->Width(), texture->Height(), texture->Pixels());
            texture->SetSampler(sampler);
            // One push for each glTF texture keeps list position and file number equal, which
            // TextureRef depends on.
            _out.textures.push_back(texture);
        }
        return true;
    }

    // Looks up an optional texture. A negative index means the material has none: that is a
    // success which leaves `out` null, so callers must test the pointer before they set it.
    bool TextureRef(int index, const std::string& at, std::shared_ptr<Texture>& out, std::string& error) {
        if (index < 0) return true;
        if (static_cast<size_t>(index) >= _out.textures.size()) {
            error = at + ": texture " + std::to_string(index) + " does not exist";
            return false;
        }
        out = _out.textures[static_cast<size_t>(index)];
        return true;
    }

    // Builds one "standard" material for each glTF material, at the same position in the list,
    // because primitives refer to materials by number.
    bool Materials(std::string& error) {
        for (size_t i = 0; i < _m.materials.size(); ++i) {
            const tinygltf::Material& src = _m.materials[i];
            const std::string at = Ix("material", i);
            auto mat = Material::Create("standard");
            mat->SetName(src.name.empty() ? "Material" + std::to_string(i) : src.name);
            const auto& pbr = src.pbrMetallicRoughness;
            // The factor is used when it has its four components; otherwise the colour of the new
            // material stays.
            if (pbr.baseColorFactor.size() == 4)
                mat->SetColor(Material::MAIN_COLOR, Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                                                         static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])));
            mat->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
            // The engine stores smoothness where glTF stores roughness: a roughness of 0.25
            // becomes a glossiness of 0.75.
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
            // Emissive factors stop at 1 in plain glTF, and this extension scales them beyond it:
            // a factor of 0.5 with a strength of 4 gives 2. Without the extension the strength of
            // 1 changes nothing.
            float strength = 1.0f;
            if (auto it = src.extensions.find("KHR_materials_emissive_strength"); it != src.extensions.end() && it->second.Has("emissiveStrength"))
                strength = static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
            if (src.emissiveFactor.size() == 3) {
                const Color e(static_cast<float>(src.emissiveFactor[0]) * strength, static_cast<float>(src.emissiveFactor[1]) * strength,
                              static_cast<float>(src.emissiveFactor[2]) * strength, 1.0f);
                // A black emission is not set, so a material that does not glow keeps its emission
                // colour as created.
                if (e.r > 0 || e.g > 0 || e.b > 0) mat->SetColor("_EmissionColor", e);
            }
            if (emissive) mat->SetTexture("_EmissionMap", emissive);
            // MASK cuts pixels off at the cutoff value and BLEND mixes them. Other modes, OPAQUE
            // among them, enable neither keyword.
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

    // Made at the first primitive without a material and shared by the later ones. It is not added
    // to the materials list, where it would take a position that the file's numbering does not
    // know; the meshes that use it hold it.
    std::shared_ptr<Material> DefaultMaterial() {
        if (!_default) {
            _default = Material::Create("standard");
            _default->SetName("Default");
        }
        return _default;
    }

    // Joins the primitives of a glTF mesh into one vertex buffer and one index buffer, with a
    // submesh and a material for each primitive. The per-vertex arrays grow together with `pos`,
    // also when a primitive lacks an attribute, because a vertex number must mean the same vertex
    // in each of them.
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
                // A mode of -1 means the file named none, and the format's default is triangles.
                if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != TINYGLTF_MODE_TRIANGLE_STRIP && p.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
                    error = at + ": drawing mode " + std::to_string(p.mode) + " (points or lines); models are made of triangles";
                    return false;
                }
                // Gives the accessor number, or -1 when the primitive lacks the attribute. Locate
                // refuses -1, so a required attribute that is missing ends in an error and not in
                // a bad read.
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
                // The position of this primitive's vertex 0 in the joined arrays. The file counts
                // vertices from 0 in each primitive, so `first` is added to whatever is stored for
                // the whole mesh.
                const size_t first = pos.size();
                for (size_t v = 0; v < n; ++v) pos.push_back(Mirror(Vector3{f[v * 3], f[v * 3 + 1], f[v * 3 + 2]}));
                // `count` is captured by reference, so this compares the attribute read last with
                // the number of positions. It has to run after the read, which the order of the ||
                // operands below ensures. Without it, a shorter attribute would be read past its
                // end by the loops that run to n.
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
                // A filler direction. Either the file's tangents or the computed ones replace it
                // before the array reaches the mesh.
                tan.resize(pos.size(), Vector4{1, 0, 0, 1});
                if (attr("TANGENT") >= 0) {
                    if (!_acc.Floats(attr("TANGENT"), 4, (at + " TANGENT").c_str(), f, count, error) || !checkCount("TANGENT")) return false;
                    // Mirrored: the direction's x flips, and so does the handedness the sign records.
                    for (size_t v = 0; v < n; ++v) tan[first + v] = {-f[v * 4], f[v * 4 + 1], f[v * 4 + 2], f[v * 4 + 3] < 0.0f ? 1.0f : -1.0f};
                    anyTangents = true;
                } else {
                    // Only the range is noted here: tangents need the normals, texture coordinates
                    // and indices, so they are made once the primitives have been joined.
                    missingTangents.emplace_back(first, n);
                }
                // A vertex without skin data is bound fully to joint 0. This keeps the arrays
                // complete when just some primitives of a mesh are skinned.
                joints.resize(pos.size(), JointIndices{0, 0, 0, 0});
                weights.resize(pos.size(), Vector4{1, 0, 0, 0});
                // One of the two attributes is enough to enter. If the other is missing, its
                // number is -1 and the read below fails, so half a skin is refused.
                if (attr("JOINTS_0") >= 0 || attr("WEIGHTS_0") >= 0) {
                    std::vector<uint32_t> j;
                    if (!_acc.UInts(attr("JOINTS_0"), 4, (at + " JOINTS_0").c_str(), j, count, error) || !checkCount("JOINTS_0")) return false;
                    if (!_acc.Floats(attr("WEIGHTS_0"), 4, (at + " WEIGHTS_0").c_str(), f, count, error) || !checkCount("WEIGHTS_0")) return false;
                    for (size_t v = 0; v < n; ++v) {
                        Vector4 w{f[v * 4], f[v * 4 + 1], f[v * 4 + 2], f[v * 4 + 3]};
                        JointIndices ji{};
                        for (size_t k = 0; k < 4; ++k) {
                            // Tested before the cast to uint8_t, which would silently turn joint
                            // 256 into joint 0. The skin's real joint count is not known for a
                            // mesh alone, so Skins tests against that later.
                            if (j[v * 4 + k] >= ModelSkin::MAX_JOINTS) {
                                error = at + " JOINTS_0: vertex " + std::to_string(v) + " names joint " + std::to_string(j[v * 4 + k]) + "; a skin has at most " +
                                        std::to_string(ModelSkin::MAX_JOINTS);
                                return false;
                            }
                            ji[k] = static_cast<uint8_t>(j[v * 4 + k]);
                        }
                        // Weights are rescaled to sum to 1: 0.5, 0.25, 0, 0 become about 0.67,
                        // 0.33, 0, 0. When they sum to nearly nothing, the division is avoided and
                        // the vertex follows its first joint.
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
                    // Without an index accessor the vertices are used in the order they are
                    // stored, so the indices are 0, 1, 2 and so on.
                    local.resize(n);
                    for (size_t v = 0; v < n; ++v) local[v] = static_cast<uint32_t>(v);
                }
                // Checked while the indices still count within the primitive. The strip and fan
                // code, Normals and Tangents then use them as array positions without testing
                // again.
                for (uint32_t i : local) {
                    if (i >= n) {
                        error = at + ": index " + std::to_string(i) + " is past its " + std::to_string(n) + " vertices";
                        return false;
                    }
                }
                // Strips and fans become plain triangle lists. Vertices 0 1 2 3 as a fan give
                // (0,1,2) and (0,2,3); as a strip they give (0,1,2) and (2,1,3). Every second
                // strip triangle has its first two corners swapped, because the facing would
                // otherwise alternate along the strip. Fewer than three indices give no triangles.
                if (p.mode == TINYGLTF_MODE_TRIANGLE_STRIP || p.mode == TINYGLTF_MODE_TRIANGLE_FAN) {
                    std::vector<uint32_t> list;
                    for (size_t k = 2; k < local.size(); ++k) {
                        if (p.mode == TINYGLTF_MODE_TRIANGLE_FAN) list.insert(list.end(), {local[0], local[k - 1], local[k]});
                        else if (k % 2 == 0) list.insert(list.end(), {local[k - 2], local[k - 1], local[k]});
                        else list.insert(list.end(), {local[k - 1], local[k - 2], local[k]});
                    }
                    local.swap(list);
                }
                // Drops indices left over after the last whole triangle: 7 become 6. The submeshes
                // must hold whole triangles, or a later primitive's indices would be grouped
                // across the boundary.
                local.resize(local.size() - local.size() % 3);
                // The order of the corners is kept although the positions were mirrored, which
                // reverses the winding relative to the file. Normals negates its cross product to
                // match.
                for (uint32_t i : local) indices.push_back(static_cast<uint32_t>(first) + i);
                if (!hasNormals) {
                    // Only this primitive's indices are passed, already moved by `first`. With the
                    // whole list, the faces of earlier primitives would be added to normals that
                    // are already finished.
                    std::vector<uint32_t> own(indices.begin() + static_cast<std::ptrdiff_t>(firstIndex), indices.end());
                    Normals(pos, own, first, n, nrm);
                }
                // Stores the start and the number of indices: primitives with 36 and 12 indices
                // become {0, 36} and {36, 12}.
                submeshes.push_back({static_cast<uint32_t>(firstIndex), static_cast<uint32_t>(indices.size() - firstIndex)});
                std::shared_ptr<Material> material;
                if (p.material >= 0) {
                    if (static_cast<size_t>(p.material) >= _out.materials.size()) {
                        error = at + ": material " + std::to_string(p.material) + " does not exist";
                        return false;
                    }
                    material = _out.materials[static_cast<size_t>(p.material)];
                    // Computed tangents are worth their memory only when a material of this mesh
                    // has a normal map. The output materials match the file's one for one, so the
                    // number checked above is valid for both lists.
                    wantTangents = wantTangents || _m.materials[static_cast<size_t>(p.material)].normalTexture.index >= 0;
                } else {
                    material = DefaultMaterial();
                }
                // Pushed once for each primitive, so material k belongs to submesh k.
                out.materials.push_back(std::move(material));
            }
            auto mesh = std::make_shared<Mesh>();
            std::string reason;
            // The positions are moved into the mesh, so from here on they are read back through
            // mesh->Positions(). Normals, texture coordinates and indices are passed without a
            // move, because the tangents below still need them.
            if (!mesh->SetData(std::move(pos), nrm, uv, indices, reason) || !mesh->SetSubmeshes(std::move(submeshes), reason)) {
                error = Ix("mesh", mi) + ": " + reason;
                return false;
            }
            // If no material wants tangents and the file gives none, the mesh goes without them.
            // If the file gives them for some primitives, the others are filled in, since the
            // array covers every vertex.
            if (wantTangents || anyTangents) {
                if (!missingTangents.empty()) {
                    // Computed for the whole mesh, but copied only into the ranges that lack them,
                    // so tangents from the file are kept as mirrored above.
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

    // Fills the node list in file order, links parents and children in both directions, refuses
    // anything that is not a set of trees, and then picks the roots.
    bool Nodes(std::string& error) {
        if (_m.nodes.size() > ModelAsset::MAX_NODES) {
            error = std::to_string(_m.nodes.size()) + " nodes; a model may have at most " + std::to_string(ModelAsset::MAX_NODES);
            return false;
        }
        auto& nodes = _out.nodes;
        // Sized before the loop because a node sets the parent of its children by number, and a
        // child may come later in the list than its parent. The references into the list also stay
        // valid, as it does not grow again.
        nodes.resize(_m.nodes.size());
        for (size_t i = 0; i < _m.nodes.size(); ++i) {
            const tinygltf::Node& src = _m.nodes[i];
            ModelNode& n = nodes[i];
            const std::string at = Ix("node", i);
            n.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
            std::replace(n.name.begin(), n.name.end(), '/', '_');  // a slash would split the object's path
            // A node carries either a matrix or separate parts. tinygltf leaves a part that the
            // file omits as an empty vector, so the size tests keep the default pose for it.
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
            // Applied to both forms of the pose. The scale needs no change: mirroring an axis and
            // mirroring it back around a scale along the axes cancels out.
            n.rest.position = Mirror(n.rest.position);
            n.rest.rotation = Mirror(n.rest.rotation);
            if (src.mesh >= 0 && static_cast<size_t>(src.mesh) >= _out.meshes.size()) {
                error = at + ": mesh " + std::to_string(src.mesh) + " does not exist";
                return false;
            }
            // Tested against the file's skins because the output list is still empty at this step.
            // Skins adds one entry for each, so the number is valid afterwards.
            if (src.skin >= 0 && static_cast<size_t>(src.skin) >= _m.skins.size()) {
                error = at + ": skin " + std::to_string(src.skin) + " does not exist";
                return false;
            }
            n.mesh = src.mesh;
            // A skin without a mesh has nothing to deform, so it is dropped.
            n.skin = src.mesh >= 0 ? src.skin : -1;
            for (int c : src.children) {
                if (c < 0 || static_cast<size_t>(c) >= _m.nodes.size() || static_cast<size_t>(c) == i) {
                    error = at + ": child " + std::to_string(c) + " does not exist";
                    return false;
                }
                // A parent already set means that another node claimed this child, or that this
                // node lists it twice. One parent for each node is what the climb below relies on.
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
            // A chain of N nodes has at most N - 1 parents above its lowest node, so a longer
            // climb must be going round. Two nodes that are each other's child keep climbing until
            // steps is 3, which is above 2. Code that walks the tree later would not end on such a
            // file.
            for (size_t steps = 0; p >= 0; ++steps, p = nodes[static_cast<size_t>(p)].parent) {
                if (steps > nodes.size()) {
                    error = Ix("node", i) + " is its own ancestor";
                    return false;
                }
            }
        }
        // A file that names no default scene gets scene 0. If that scene does not exist, every
        // node without a parent becomes a root.
        const int sceneIndex = _m.defaultScene >= 0 ? _m.defaultScene : 0;
        if (!_m.scenes.empty() && static_cast<size_t>(sceneIndex) < _m.scenes.size()) {
            for (int r : _m.scenes[static_cast<size_t>(sceneIndex)].nodes) {
                // A root with a parent would be reached twice, once from the root list and once
                // through its parent.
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

    // Works in two passes. The first builds the skins with their joints and inverse bind matrices;
    // the second goes through the nodes to measure a box for each joint, because a node is where a
    // skin and a mesh are paired.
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
            // The format allows the matrices to be left out, which means identity for each joint.
            skin.inverseBind.assign(skin.joints.size(), Matrix4::Identity());
            if (src.inverseBindMatrices >= 0) {
                std::vector<float> f;
                size_t count = 0;
                if (!_acc.Floats(src.inverseBindMatrices, 16, (at + " inverse bind matrices").c_str(), f, count, error)) return false;
                // Too few matrices is an error, while extra ones are ignored, because the loop
                // below runs over the joints.
                if (count < skin.joints.size()) {
                    error = at + ": " + std::to_string(count) + " inverse bind matrices for " + std::to_string(skin.joints.size()) + " joints";
                    return false;
                }
                for (size_t j = 0; j < skin.joints.size(); ++j) {
                    Matrix4 m;
                    // The floats are copied in the order the file stores them, 16 for each joint,
                    // so joint 2 starts at float 32. Mirror then makes the matrix agree with the
                    // mirrored vertices and nodes.
                    std::copy_n(f.data() + j * 16, 16, m.m);
                    skin.inverseBind[j] = Mirror(m);
                }
            }
            skin.boundsMin.assign(skin.joints.size(), Vector3{});
            skin.boundsMax.assign(skin.joints.size(), Vector3{});
            // The flag is needed because a joint that moves no vertex has no box, and its zero
            // corners must not pass for one.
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
                    // A slot with no weight does not move the vertex. Its joint number is filler,
                    // so it is neither checked nor added to a box.
                    if (w[k] <= 0.0f) continue;
                    const size_t j = joints[v][k];
                    // The check that Meshes could not make: a joint number is valid only for the
                    // skin it is used with. It comes before the number indexes the skin's arrays.
                    if (j >= skin.joints.size()) {
                        error = Ix("mesh", static_cast<size_t>(n.mesh)) + ": vertex " + std::to_string(v) + " names joint " + std::to_string(j) + " of " +
                                Ix("skin", static_cast<size_t>(n.skin)) + ", which has " + std::to_string(skin.joints.size());
                        return false;
                    }
                    // Position and matrix are both mirrored already, so the point lands in the
                    // joint's mirrored bind space.
                    const Vector3 p = skin.inverseBind[j].MultiplyPoint(pos[v]);
                    // The first point sets both corners. Growing from the zero corners would pull
                    // the origin into every box.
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

    // Turns each animation into one clip whose channels each move one property of one node. Key
    // times and values are checked here so that a clip holds ordered times and the matching number
    // of values.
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
                    // Equal neighbouring times pass: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 is
                    // refused at key 2.
                    if (!(out.times[k] >= out.times[k - 1])) {
                        error = cat + ": key times go backwards at key " + std::to_string(k);
                        return false;
                    }
                }
                // The times are in order by now, so testing the first one covers the rest.
                if (keys > 0 && out.times.front() < 0.0f) {
                    error = cat + ": a key before time 0";
                    return false;
                }
                const int width = static_cast<int>(out.Width());
                if (!_acc.Floats(s.output, width, (cat + " key values").c_str(), out.values, values, error)) return false;
                // A cubic spline stores three values for each key: the tangent in, the value and
                // the tangent out. Four keys therefore need 12 values, against 4 for the other
                // kinds.
                const size_t expected = keys * (out.interpolation == ChannelInterpolation::CubicSpline ? 3 : 1);
                if (values != expected) {
                    error = cat + ": " + std::to_string(values) + " key values for " + std::to_string(keys) + " key times";
                    return false;
                }
                // The same flips as Mirror, done in place: X for translations, y and z for
                // rotations, none for scales. The loop runs over the values and not the keys, so
                // spline tangents are mirrored too.
                for (size_t v = 0; v < values; ++v) {
                    float* p = out.values.data() + v * static_cast<size_t>(width);
                    if (out.path == ChannelPath::Translation) p[0] = -p[0];
                    if (out.path == ChannelPath::Rotation) p[1] = -p[1], p[2] = -p[2];
                }
                channels.push_back(std::move(out));
            }
            // The clip is added even when its channels were all skipped, so clip numbers follow
            // the file's animations.
            _out.clips.emplace_back(src.name.empty() ? "Clip" + std::to_string(ai) : src.name, std::move(channels));
        }
        return true;
    }

    const tinygltf::Model& _m;
    GltfAccessors _acc;
    ModelParts _out;
    // Null until DefaultMaterial is first called.
    std::shared_ptr<Material> _default;
};

}  // namespace

// Leaves the result in `out` and returns true, or returns false with a message. The parsed model
// lives just for this call, so what goes into `out` must be copied or decoded and must not point
// into the model's buffers.
bool GltfReader::Read(std::span<const uint8_t> bytes, const std::string&, ModelAsset& out, std::string& error) {
    // The container's header first: tinygltf reads past a short one.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        error = "not a glTF binary file (.glb): the header is missing";
        return false;
    }
    uint32_t version = 0, length = 0;
    // The 12-byte header holds the magic, the version at byte 4 and the total length at byte 8;
    // the first chunk's 8-byte header makes up the 20 bytes asked for above. memcpy is used
    // because the span may start at an unaligned address.
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&length, bytes.data() + 8, 4);
    if (version != 2) {
        error = "glTF binary version " + std::to_string(version) + "; the game reads version 2";
        return false;
    }
    // A file longer than its header says is accepted; the parser is given `length` bytes, so
    // anything after them is ignored.
    if (length > bytes.size() || length < 20) {
        error = "the header says " + std::to_string(length) + " bytes, the file has " + std::to_string(bytes.size());
        return false;
    }
    tinygltf::Model model;
    std::string err, warn;
    // Covers both the parser and the conversion, so an exception from either, running out of
    // memory included, comes back as an ordinary error.
    try {
        tinygltf::TinyGLTF loader;
        // Has to be set before the load, because tinygltf calls it while parsing. The callback
        // reports success without taking pixels, and Textures decodes the images later.
        loader.SetImageLoader(&KeepImageForLater, nullptr);
        if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), length, "")) {
            while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
            // Several parser messages are joined into one line: after the trailing line breaks are
            // cut, "a", a line break and "b" become "a;b".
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
