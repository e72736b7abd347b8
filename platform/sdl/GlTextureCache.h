#pragma once
// GL copies of the engine's textures. A texture is uploaded on first use and again when its pixels
// change or the global texture limit moves; copies of textures that are gone are freed by Purge().
//
// The texture limit drops whole mip levels before upload: limit 1 keeps half the width and height,
// so a quarter of the memory, which is the point of lowering it on small devices.
#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sdl/GlHandle.h"

namespace engine {
class Texture;
}

namespace platform {

class GlTextureCache {
public:
    GLuint Get(const std::shared_ptr<engine::Texture>& texture);
    // A 1x1 white texture, for untextured quads.
    GLuint White();
    // The size the texture was uploaded at (after the limit); zeros when it is not uploaded.
    void UploadedSize(const engine::Texture* texture, int& width, int& height) const;

    void SetMipLimit(int limit);
    void Purge();
    // Textures with a GL copy.
    size_t Count() const { return _entries.size(); }

    // Halves RGBA8 pixels `levels` times with a 2x2 box (odd edges clamp), never below 1x1.
    static void Downsample(std::vector<uint8_t>& rgba, int& width, int& height, int levels);

private:
    struct Entry {
        std::weak_ptr<engine::Texture> texture;
        GlTexture id;
        uint64_t version = 0;
        int limit = 0;
        int width = 0, height = 0;
    };
    void Upload(Entry& entry, const engine::Texture& texture);

    std::unordered_map<const engine::Texture*, Entry> _entries;
    GlTexture _white;
    int _mipLimit = 0;
};

}  // namespace platform
