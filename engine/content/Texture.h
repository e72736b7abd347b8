#pragma once
// A texture: decoded RGBA8 pixels (PNG, JPEG, TGA: ImageFiles.h, with its size limits), or a small
// JSON description of a generated one ({"width": 4, "height": 4, "color": "#RRGGBBAA"}) for
// placeholders.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace engine {

// How a texture is read between and beyond its texels. Content images default to linear and
// clamped (UI images, backdrops, targets); models give each texture their file's own sampler
// (tiled surfaces repeat, palette atlases magnify to hard-edged swatches).
enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat, Mirror };

struct TextureSampler {
    TextureFilter magnify = TextureFilter::Linear;
    TextureFilter minify = TextureFilter::Linear;
    bool mipmaps = true;
    TextureWrap wrapU = TextureWrap::Clamp;
    TextureWrap wrapV = TextureWrap::Clamp;
    bool operator==(const TextureSampler&) const = default;
};

class Texture : public Asset {
public:
    static std::shared_ptr<Texture> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Bumped when the pixels change, so a renderer knows to upload again.
    uint64_t Version() const { return _version; }
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    const TextureSampler& Sampler() const { return _sampler; }
    void SetSampler(const TextureSampler& sampler) {
        if (sampler == _sampler) return;
        _sampler = sampler;
        ++_version;
    }
    size_t MemoryBytes() const override { return _pixels.size(); }

private:
    TextureSampler _sampler;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
};

// A text file from content (credits, story lines).
class TextAsset : public Asset {
public:
    static std::shared_ptr<TextAsset> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    const std::string& Text() const { return _text; }
    size_t MemoryBytes() const override { return _text.size(); }

private:
    std::string _text;
};

}  // namespace engine
