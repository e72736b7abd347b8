#pragma once
// A material: a shader name plus named colour, float and texture properties and keywords.
//
// Loaded from content JSON:
//   {"shader": "standard",
//    "colors": {"_Color": "#RRGGBB", "_EmissionColor": [1, 0.5, 0, 1]},
//    "floats": {"_Metallic": 0.2},
//    "textures": {"_MainTex": "textures/x.png",
//                 "_DetailTex": {"path": "textures/y.png", "filter": "Nearest", "wrap": "Repeat", "mipmaps": true}},
//    "keywords": ["_EMISSION"]}
// One loaded material is shared by every renderer that names it; a change shows on all of
// them. MeshRenderer::Material() gives a renderer its own copy instead. Version() goes up on
// every change that alters what is drawn, so the renderer re-uploads only then.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Texture.h"
#include "engine/math/Color.h"

namespace engine {

class Material : public Asset {
public:
    static constexpr const char* MAIN_COLOR = "_Color";
    static constexpr const char* MAIN_TEXTURE = "_MainTex";

    template <class V>
    struct Property {
        std::string name;
        V value;
    };

    static std::shared_ptr<Material> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    // Reads material JSON; `name` is the file name used in error messages.
    static std::shared_ptr<Material> FromText(std::string_view json, const std::string& name, std::string& error);
    static std::shared_ptr<Material> Create(std::string shader = "standard");

    // A copy with the same properties, named "<name> (Instance)"; changes to either leave the
    // other alone (textures themselves stay shared).
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader);

    // Any colour, float or texture property of that name.
    bool HasProperty(std::string_view name) const;

    // Absent properties read as white, 0 and no texture: neutral for a shader.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // Everything, in the order first set, for the renderer to upload.
    const std::vector<Property<Color>>& Colors() const { return _colors; }
    const std::vector<Property<float>>& Floats() const { return _floats; }
    const std::vector<Property<std::shared_ptr<Texture>>>& TextureProperties() const { return _textures; }
    const std::vector<std::string>& Keywords() const { return _keywords; }

    uint64_t Version() const { return _version; }
    size_t MemoryBytes() const override;

private:
    std::string _name;
    std::string _shader = "standard";
    std::vector<Property<Color>> _colors;
    std::vector<Property<float>> _floats;
    std::vector<Property<std::shared_ptr<Texture>>> _textures;
    std::vector<std::string> _keywords;
    uint64_t _version = 1;
};

}  // namespace engine
