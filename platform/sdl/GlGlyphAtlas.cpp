#include "platform/sdl/GlGlyphAtlas.h"

namespace platform {

bool GlGlyphAtlas::Stale() const {
    if (_generation != _fonts.Generation()) return true;
    const std::vector<AtlasPage>& pages = _fonts.Pages();
    if (pages.size() > _pages.size()) return true;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (_pages[i].version != pages[i].version) return true;
    }
    return false;
}

void GlGlyphAtlas::Upload() {
    if (_generation != _fonts.Generation()) {
        for (Copy& c : _pages) c.version = 0;  // the library started over: every page is new
        _generation = _fonts.Generation();
    }
    const std::vector<AtlasPage>& pages = _fonts.Pages();
    if (_pages.size() < pages.size()) _pages.resize(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        Copy& c = _pages[i];
        if (c.version == pages[i].version) continue;
        if (!c.texture) c.texture = CreateClampedTexture(GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, c.texture.Get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SIZE, SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, pages[i].pixels.data());
        c.version = pages[i].version;
    }
}

GLuint GlGlyphAtlas::Page(int page) const {
    // Pages the library no longer has (it started over with fewer) keep their textures for
    // later, but draw nothing.
    if (page < 0 || page >= static_cast<int>(_fonts.Pages().size()) || page >= static_cast<int>(_pages.size())) return 0;
    return _pages[static_cast<size_t>(page)].texture.Get();
}

}  // namespace platform
