/*
 * Maps engine textures to GL textures, uploading on demand. Get finds an entry by the texture's
 * address, checks through a weak pointer that it still means the same object, and calls Upload
 * when the pixel version or mip limit differs from what the entry recorded. Upload shrinks a copy
 * with Downsample if needed, sends the pixels and records the new stamps. Entries of dead textures
 * stay until Purge runs or Get meets their address again.
 */
#include "platform/sdl/GlTextureCache.h"

#include <algorithm>

#include "engine/content/Texture.h"

namespace platform {
namespace {

// Uploads happen in the middle of batching: whoever has quads pending on the bound texture must
// still find it bound afterwards.
class KeepBinding {
public:
    KeepBinding() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &_previous); }
    ~KeepBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_previous)); }
    KeepBinding(const KeepBinding&) = delete;
    KeepBinding& operator=(const KeepBinding&) = delete;

private:
    GLint _previous = 0;
};

}  // namespace

GLuint GlTextureCache::White() {
    if (!_white) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        // Must come before the creation below, which leaves the new texture bound; the destructor
        // then puts the caller's binding back.
        KeepBinding keep;
        _white = CreateClampedTexture(GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    return _white.Get();
}

void GlTextureCache::SetMipLimit(int limit) { _mipLimit = std::clamp(limit, 0, 8); }

void GlTextureCache::Downsample(std::vector<uint8_t>& rgba, int& width, int& height, int levels) {
    // Sizes round down, so one level takes 5x3 to 2x1, reading columns 0 to 3 and rows 0 and 1.
    // The clamps below matter once a side is down to 1: both samples then fall on the same row or
    // column.
    for (int level = 0; level < levels && (width > 1 || height > 1); ++level) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (int y = 0; y < h; ++y) {
            const int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int px, int py) { return static_cast<int>(rgba[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4 + static_cast<size_t>(c)]); };
                    // Adding 2 rounds to nearest: samples 1, 2, 2, 2 sum to 7 and give 2, where
                    // plain division would give 1.
                    out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
                        static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
            }
        }
        // The old width is the row stride for every read above, so the sizes change only after the
        // whole level is done.
        rgba.swap(out);
        width = w;
        height = h;
    }
}

void GlTextureCache::Upload(Entry& entry, const engine::Texture& texture) {
    static const uint8_t white[4] = {255, 255, 255, 255};
    const uint8_t* data = texture.Pixels().data();
    int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0 || texture.Pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        data = white;  // a damaged texture shows as white rather than garbage
        w = h = 1;
    }
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The limit is only a minimum: a side still above the driver's maximum is halved further. With
    // limit 0, a maximum of 4096 and a width of 10000, levels ends at 2 (5000, then 2500).
    int levels = _mipLimit;
    while ((w >> levels) > maxSize || (h >> levels) > maxSize) ++levels;
    // Only a texture drawn smaller is copied: the pixels of a large one are not held twice.
    std::vector<uint8_t> smaller;
    if (levels > 0 && data != white) {
        smaller = texture.Pixels();
        Downsample(smaller, w, h, levels);
        data = smaller.data();
    }
    KeepBinding keep;
    if (!entry.id) entry.id = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, entry.id.Get());
    const engine::TextureSampler& s = texture.Sampler();
    auto wrap = [](engine::TextureWrap w) {
        switch (w) {
            case engine::TextureWrap::Repeat: return GL_REPEAT;
            case engine::TextureWrap::Mirror: return GL_MIRRORED_REPEAT;
            case engine::TextureWrap::Clamp: break;
        }
        return GL_CLAMP_TO_EDGE;
    };
    const bool nearMin = s.minify == engine::TextureFilter::Nearest;
    const GLint minFilter = s.mipmaps ? (nearMin ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR) : (nearMin ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.magnify == engine::TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(s.wrapU));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(s.wrapV));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    // Builds the smaller levels from the possibly reduced image just sent; a mipmapping filter
    // without them would leave the texture incomplete.
    if (s.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    entry.version = texture.Version();
    // Stores the limit asked for, not `levels`, which the driver's maximum may have raised; Get
    // compares this with _mipLimit and would otherwise upload such a texture on every call.
    entry.limit = _mipLimit;
    entry.width = w;
    entry.height = h;
}

GLuint GlTextureCache::Get(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture) return White();
    auto it = _entries.find(texture.get());
    // An expired pointer locks to null, which never equals the live texture here, so a stale entry
    // is caught even when version and limit match.
    if (it != _entries.end() && it->second.texture.lock() != texture) {
        // Another texture now lives at the address of one that is gone.
        _entries.erase(it);
        it = _entries.end();
    }
    if (it == _entries.end()) {
        it = _entries.emplace(texture.get(), Entry{}).first;
        it->second.texture = texture;
    }
    Entry& entry = it->second;
    if (!entry.id || entry.version != texture->Version() || entry.limit != _mipLimit) Upload(entry, *texture);
    return entry.id.Get();
}

void GlTextureCache::UploadedSize(const engine::Texture* texture, int& width, int& height) const {
    width = height = 0;
    if (auto it = _entries.find(texture); it != _entries.end()) {
        width = it->second.width;
        height = it->second.height;
    }
}

void GlTextureCache::Purge() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // Erasing the entry destroys its handle and so deletes the GL texture, which needs the
        // context current.
        if (it->second.texture.expired()) {
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
