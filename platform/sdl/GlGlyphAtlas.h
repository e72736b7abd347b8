#pragma once
// The font library's atlas pages on the GPU, one copy for every text drawn: the UI's labels and
// rich texts and the 3D texts in the world read the same textures.
//
// Layout adds glyphs to the pages in memory; Upload() then sends the pages that changed. Call it
// after laying out and before drawing any quad of that text, because a page may gain the glyphs
// the text needs during its layout. When the font library starts over (its generation moves),
// every page is sent afresh.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/GlHandle.h"

namespace platform {

class GlGlyphAtlas {
public:
    explicit GlGlyphAtlas(const FontLibrary& fonts) : _fonts(fonts), _generation(fonts.Generation()) {}

    // True when some page has glyphs the GPU copy lacks: a batch drawn from the old copy should
    // be flushed before Upload().
    bool Stale() const;
    // Sends what changed. Leaves GL_TEXTURE_2D bound to one of the pages when it sent any.
    void Upload();
    // The texture of `page`; 0 for a page the font library does not have (nothing to draw).
    GLuint Page(int page) const;
    // Coverage only: one byte per texel, read from the red channel.
    static constexpr int SIZE = AtlasPage::SIZE;

private:
    struct Copy {
        GlTexture texture;
        uint64_t version = 0;
    };
    const FontLibrary& _fonts;
    std::vector<Copy> _pages;
    uint64_t _generation;
};

}  // namespace platform
