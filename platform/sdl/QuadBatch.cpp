/*
 * Gathers quads as loose triangles in a CPU vector, then uploads and draws them when the texture
 * changes or the batch ends. Begin has to come first, because Flush draws with whatever vertex
 * array and buffer are bound at that moment. Bind and Glyph may then switch textures between
 * quads, and End sends the rest. Shader and blend state are left to the caller.
 */
#include "platform/sdl/QuadBatch.h"

#include <cstddef>

#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/TextLayout.h"

namespace platform {

void QuadBatch::Init() {
    _vao = GlVertexArray::Create();
    _vbo = GlBuffer::Create();
    glBindVertexArray(_vao.Get());
    // The attribute pointers below record the buffer bound at this moment, so this bind has to
    // precede them.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mask)));
    glBindVertexArray(0);
}

void QuadBatch::Begin() {
    glBindVertexArray(_vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    _bound = 0;
    _vertices.clear();
}

void QuadBatch::Bind(GLuint texture) {
    if (texture == _bound) return;
    // Quads already gathered belong to the old texture, so they go out while it is still bound.
    Flush();
    _bound = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void QuadBatch::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const engine::Color& color, float mask) {
    const engine::Color32 c(color);
    const Vertex tl{x0, y0, u0, v0, c.r, c.g, c.b, c.a, mask}, tr{x1, y0, u1, v0, c.r, c.g, c.b, c.a, mask};
    const Vertex bl{x0, y1, u0, v1, c.r, c.g, c.b, c.a, mask}, br{x1, y1, u1, v1, c.r, c.g, c.b, c.a, mask};
    // Two triangles sharing the edge from bl to tr: six vertices a quad, as no index buffer is
    // used.
    _vertices.insert(_vertices.end(), {tl, bl, tr, tr, bl, br});
}

bool QuadBatch::Glyph(const PlacedGlyph& placed, const GlGlyphAtlas& atlas) {
    const platform::Glyph& g = *placed.glyph;
    if (placed.color.a <= 0.0f || g.width <= 0 || g.height <= 0) return false;
    const GLuint page = atlas.Page(g.page);
    if (!page) return false;
    Bind(page);
    constexpr float inv = 1.0f / static_cast<float>(GlGlyphAtlas::SIZE);
    const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
    const float u = static_cast<float>(g.atlasX) * inv, v = static_cast<float>(g.atlasY) * inv;
    Quad(placed.x, placed.y, placed.x + w, placed.y + h, u, v, u + w * inv, v + h * inv, placed.color, 1.0f);
    return true;
}

void QuadBatch::Flush() {
    if (_vertices.empty()) return;
    // Giving the buffer new storage on each flush spares the driver waiting for a draw that still
    // reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    _vertices.clear();
}

void QuadBatch::End() {
    Flush();
    glBindVertexArray(0);
}

}  // namespace platform
