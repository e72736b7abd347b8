#pragma once
// Textured, coloured 2D quads gathered on the CPU and sent in one draw per run of one texture:
// the UI's rects and glyphs, and the glyphs of each 3D text. Positions are whatever the caller's
// shader maps (screen pixels for the UI, a text's own plane for the world).
//
// A vertex carries a mask: 1 where the texture is glyph coverage (its red channel is the alpha),
// 0 where it is colour. The attributes are at locations 0 (position), 1 (uv), 2 (colour,
// normalised bytes) and 3 (mask).
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "platform/sdl/GlHandle.h"

namespace platform {

class GlGlyphAtlas;
struct PlacedGlyph;

class QuadBatch {
public:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float mask;
    };

    void Init();
    // Binds the batch's vertex array and buffer for the quads that follow; no texture is taken
    // as bound.
    void Begin();
    // Quads from here on sample `texture` (flushing the ones before when it changes).
    void Bind(GLuint texture);
    // Someone else bound a texture: the next Bind binds again even for the same name.
    void ForgetBinding() { _bound = 0; }
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const engine::Color& color, float mask);
    // A laid-out glyph in its colour, from its page of the atlas (bound as needed). False, and
    // nothing added, for a glyph with nothing to draw: a space, an invisible colour, or a page
    // the atlas does not have.
    bool Glyph(const PlacedGlyph& glyph, const GlGlyphAtlas& atlas);
    // Draws what is gathered.
    void Flush();
    // Flushes and unbinds the vertex array.
    void End();
    bool Empty() const { return _vertices.empty(); }

private:
    GlVertexArray _vao;
    GlBuffer _vbo;
    std::vector<Vertex> _vertices;
    GLuint _bound = 0;
};

}  // namespace platform
