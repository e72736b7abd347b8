/*
 * Builds materials from JSON or from code and keeps their colours, floats, textures and keywords
 * in small lists that are searched by name. Both loading paths parse first and then share one
 * reader, which fills the material through its public setters, so loaded and hand-made materials
 * follow the same rules. The first mistake in a document ends the load with a null result and a
 * message giving its position. Setters raise the version only when a value really differs, which
 * is what lets a renderer skip uploads.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/content/Json.h"

namespace engine {
namespace {

// A linear search, returning null when the name is absent. The pointer reaches into the vector, so
// it must not be kept across a call that may add a property.
template <class V>
const Material::Property<V>* FindProperty(const std::vector<Material::Property<V>>& list, std::string_view name) {
    for (const auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

// Sets the value and says whether anything changed.
template <class V>
bool Assign(std::vector<Material::Property<V>>& list, std::string_view name, V value) {
    for (auto& p : list) {
        if (p.name == name) {
            // Textures compare by pointer here, so the same texture set twice is no change. A NaN
            // float never equals itself and counts as a change each time.
            if (p.value == value) return false;
            p.value = std::move(value);
            return true;
        }
    }
    // A new name counts as a change even if its value matches what an absent property reads as:
    // setting white on a missing colour still adds an entry, and HasProperty turns true.
    list.push_back({std::string(name), std::move(value)});
    return true;
}

std::string At(const std::string& file, const JsonValue& v) { return FormatPos(file, v.Pos()) + ": "; }

// Accepts an HTML colour string or an array of three or four numbers. Array components are taken
// as they are, without clamping, and alpha defaults to 1: [1, 0.5, 0] gives (1, 0.5, 0, 1).
bool ReadColor(const JsonValue& v, Color& out) {
    if (v.IsString()) return ParseHtmlColor(v.AsString(), out);
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.Size(); ++i) {
        if (!v[i].IsNumber()) return false;
        c[i] = static_cast<float>(v[i].AsNumber());
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// Members are applied in the order the document yields them. On an error the half-filled material
// is dropped, so callers get either a complete material or null with `error` set.
std::shared_ptr<Material> FromDocument(const JsonValue& doc, const std::string& file, std::string& error) {
    if (!doc.IsObject()) {
        error = At(file, doc) + "a material is an object {\"shader\", \"colors\", \"floats\", \"textures\", \"keywords\"}";
        return nullptr;
    }
    // Starts on the standard shader, which stays if the document names none. The name starts as
    // the file's stem, so "materials/red.json" gives "red" until a "name" member replaces it.
    auto m = Material::Create();
    std::filesystem::path stem = std::filesystem::path(file).stem();
    m->SetName(stem.string());
    for (const auto& [key, value] : doc.Members()) {
        if (key == "shader") {
            if (!value.IsString() || value.AsString().empty()) {
                error = At(file, value) + "expected the name of a shader";
                return nullptr;
            }
            m->SetShader(value.AsString());
        } else if (key == "name") {
            if (!value.IsString()) {
                error = At(file, value) + "expected a text";
                return nullptr;
            }
            m->SetName(value.AsString());
        } else if (key == "colors") {
            if (!value.IsObject()) {
                error = At(file, value) + "expected {\"_Name\": \"#RRGGBB\", ...}";
                return nullptr;
            }
            for (const auto& [name, c] : value.Members()) {
                Color color;
                if (!ReadColor(c, color)) {
                    error = At(file, c) + "colour \"" + name + "\": expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
                    return nullptr;
                }
                m->SetColor(name, color);
            }
        } else if (key == "floats") {
            if (!value.IsObject()) {
                error = At(file, value) + "expected {\"_Name\": number, ...}";
                return nullptr;
            }
            for (const auto& [name, f] : value.Members()) {
                if (!f.IsNumber()) {
                    error = At(file, f) + "float \"" + name + "\": expected a number";
                    return nullptr;
                }
                m->SetFloat(name, static_cast<float>(f.AsNumber()));
            }
        } else if (key == "textures") {
            if (!value.IsObject()) {
                error = At(file, value) + "expected {\"_Name\": \"textures/file.png\", ...}";
                return nullptr;
            }
            for (const auto& [name, t] : value.Members()) {
                if (t.IsNull()) {
                    // A null keeps the property with no texture: HasProperty says true while
                    // GetTexture returns null.
                    m->SetTexture(name, nullptr);
                    continue;
                }
                // Points at the value itself for the short form and at its "path" member for the
                // object form, so one check and one load below serve both.
                const JsonValue* path = &t;
                TextureSampler sampler;
                bool ownSampler = false;
                if (t.IsObject()) {
                    // {"path", "filter": "Linear" | "Nearest", "wrap": "Clamp" | "Repeat" | "Mirror", "mipmaps"}
                    ownSampler = true;
                    path = &t.Get("path");
                    for (const auto& [key, v] : t.Members()) {
                        if (key == "path") continue;
                        // Checks the key and its value together. An unknown key falls through to
                        // false, and the message below tells the two cases apart.
                        const bool ok = key == "filter"    ? v.IsString() && (v.AsString() == "Linear" || v.AsString() == "Nearest")
                                        : key == "wrap"    ? v.IsString() && (v.AsString() == "Clamp" || v.AsString() == "Repeat" || v.AsString() == "Mirror")
                                        : key == "mipmaps" ? v.IsBool()
                                                           : false;
                        if (!ok) {
                            error = At(file, v) + "texture \"" + name + "\": " +
                                    (key == "filter" || key == "wrap" || key == "mipmaps"
                                         ? "\"" + key + "\" expects " + (key == "filter" ? "Linear or Nearest" : key == "wrap" ? "Clamp, Repeat or Mirror" : "true or false")
                                         : "unknown property \"" + key + "\" (expected path, filter, wrap, mipmaps)");
                            return nullptr;
                        }
                        // One "filter" sets both magnification and minification, as one "wrap"
                        // sets both axes.
                        if (key == "filter") sampler.magnify = sampler.minify = v.AsString() == "Nearest" ? TextureFilter::Nearest : TextureFilter::Linear;
                        if (key == "wrap") sampler.wrapU = sampler.wrapV = v.AsString() == "Repeat" ? TextureWrap::Repeat : v.AsString() == "Mirror" ? TextureWrap::Mirror : TextureWrap::Clamp;
                        if (key == "mipmaps") sampler.mipmaps = v.AsBool();
                    }
                }
                if (!path->IsString()) {
                    error = At(file, *path) + "texture \"" + name + "\": expected a content path";
                    return nullptr;
                }
                std::string loadError;
                auto texture = Assets::Load<Texture>(path->AsString(), loadError);
                if (!texture) {
                    error = At(file, *path) + "texture \"" + name + "\": " + loadError;
                    return nullptr;
                }
                // The sampler lives on the texture, not the material, so whoever holds this
                // texture sees the change. The object form sets it even when only "path" is given,
                // using the sampler's defaults; the short form leaves the texture's sampler alone.
                if (ownSampler) texture->SetSampler(sampler);
                m->SetTexture(name, std::move(texture));
            }
        } else if (key == "keywords") {
            if (!value.IsArray()) {
                error = At(file, value) + "expected a list of keywords";
                return nullptr;
            }
            for (const JsonValue& k : value.Items()) {
                if (!k.IsString() || k.AsString().empty()) {
                    error = At(file, k) + "expected a keyword name";
                    return nullptr;
                }
                // A repeated keyword is ignored, so the list holds each one once.
                m->EnableKeyword(k.AsString());
            }
        } else {
            error = At(file, value) + "unknown material property \"" + key +
                    "\" (expected shader, name, colors, floats, textures, keywords)";
            return nullptr;
        }
    }
    return m;
}

}  // namespace

std::shared_ptr<Material> Material::Create(std::string shader) {
    auto m = std::make_shared<Material>();
    // An empty name means the standard shader here, whereas SetShader ignores an empty name and
    // keeps the current one.
    m->_shader = shader.empty() ? "standard" : std::move(shader);
    return m;
}

std::shared_ptr<Material> Material::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFileFor(file, contentPath, doc, error)) return nullptr;
    // The content path, not the path on disk, goes into messages and supplies the default name.
    return FromDocument(doc, contentPath, error);
}

std::shared_ptr<Material> Material::FromText(std::string_view json, const std::string& name, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFor(json, name, doc, error)) return nullptr;
    return FromDocument(doc, name, error);
}

std::shared_ptr<Material> Material::Clone() const {
    // The version is not copied: the clone starts again at 1. Equal versions on two materials
    // therefore say nothing about equal contents, and an upload cache must tell materials apart by
    // more than the version. Cloning a clone adds the suffix a second time.
    auto copy = std::make_shared<Material>();
    copy->_name = _name + " (Instance)";
    copy->_shader = _shader;
    copy->_colors = _colors;
    copy->_floats = _floats;
    copy->_textures = _textures;
    copy->_keywords = _keywords;
    return copy;
}

void Material::SetShader(std::string shader) {
    if (shader.empty() || shader == _shader) return;
    _shader = std::move(shader);
    ++_version;
}

bool Material::HasProperty(std::string_view name) const {
    // The three lists are independent, so one name may exist as a colour and a float at once.
    return FindProperty(_colors, name) || FindProperty(_floats, name) || FindProperty(_textures, name);
}

Color Material::GetColor(std::string_view name) const {
    const auto* p = FindProperty(_colors, name);
    return p ? p->value : Color::White();
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (Assign(_colors, name, value)) ++_version;
}

float Material::GetFloat(std::string_view name) const {
    const auto* p = FindProperty(_floats, name);
    return p ? p->value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    if (Assign(_floats, name, value)) ++_version;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const auto* p = FindProperty(_textures, name);
    return p ? p->value : nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    if (Assign(_textures, name, std::move(texture))) ++_version;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (keyword.empty() || IsKeywordEnabled(keyword)) return;
    _keywords.emplace_back(keyword);
    ++_version;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(_keywords.begin(), _keywords.end(), keyword);
    if (it == _keywords.end()) return;
    // Erasing keeps the remaining keywords in the order they were enabled.
    _keywords.erase(it);
    ++_version;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

size_t Material::MemoryBytes() const {
    // An estimate from element counts: spare vector capacity, text stored outside the string
    // objects and the textures' own memory are not included.
    return sizeof(Material) + _colors.size() * sizeof(Property<Color>) + _floats.size() * sizeof(Property<float>) +
           _textures.size() * sizeof(Property<std::shared_ptr<Texture>>) + _keywords.size() * sizeof(std::string);
}

}  // namespace engine
