#include "platform/sdl/WorldTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sdl/UiRenderer.h"

namespace platform {
namespace {

const char* WORLD_TEXT_VS = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 0.0, 1.0);
}
)";

// The atlas holds coverage only; the colour comes from the run.
const char* WORLD_TEXT_FS = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r); }
)";

// Below this many pixels a glyph's hinting turns to mush; above the font library's limit it
// would not be drawn at the asked size at all.
constexpr float MIN_RASTER_PIXELS = 12.0f;
constexpr float MIN_SCALE = 1.0f / 64.0f, MAX_SCALE = 64.0f;

float LargestRun(const richtext::ParsedText& parsed) {
    float largest = 0;
    for (const richtext::TextRun& run : parsed.runs) largest = std::max(largest, run.size);
    return largest;
}

}  // namespace

WorldTextRenderer::~WorldTextRenderer() {
    for (Page& p : _pages) glDeleteTextures(1, &p.id);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool WorldTextRenderer::Init(std::string& error) {
    if (!_program.Build("world text", WORLD_TEXT_VS, WORLD_TEXT_FS, error)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

void WorldTextRenderer::SetTexts(const std::vector<richtext::RichTextDrawItem>& items) {
    _texts.clear();
    for (const richtext::RichTextDrawItem& item : items) {
        if (item.space != richtext::RichTextSpace::World || !item.parsed || item.parsed->runs.empty()) continue;
        // A zero, negative or broken size from content draws nothing rather than a flipped or
        // endless text.
        if (!(item.sizeScale > 0.0f) || !std::isfinite(item.sizeScale)) continue;
        _texts.push_back(item);
    }
}

float WorldTextRenderer::RasterScale(float sizeScale, float clipW, float pixelsPerUnitAtOne, float largestRun) {
    float onScreen = 1.0f;
    if (clipW > 1e-4f && std::isfinite(clipW) && pixelsPerUnitAtOne > 0.0f && std::isfinite(pixelsPerUnitAtOne)) {
        onScreen = sizeScale * pixelsPerUnitAtOne / clipW;
    }
    if (!(onScreen > 0.0f) || !std::isfinite(onScreen)) onScreen = 1.0f;
    float scale = std::clamp(std::exp2(std::round(std::log2(onScreen))), MIN_SCALE, MAX_SCALE);
    if (largestRun > 0.0f) {
        const float maxPixels = static_cast<float>(FontLibrary::MAX_PIXEL_SIZE);
        while (largestRun * scale < MIN_RASTER_PIXELS && largestRun * scale * 2.0f <= maxPixels && scale < MAX_SCALE) scale *= 2.0f;
        while (largestRun * scale > maxPixels && scale > MIN_SCALE) scale *= 0.5f;
    }
    return scale;
}

void WorldTextRenderer::Draw(const engine::Matrix4& viewProj, int targetHeight) {
    _lastTexts = 0;
    _lastGlyphs = 0;
    if (_texts.empty() || !_program.Ok()) return;
    if (_fontGeneration != _fonts.Generation()) {
        for (Page& p : _pages) p.version = 0;  // the atlas started over: upload afresh
        _fontGeneration = _fonts.Generation();
    }

    // Far texts first, so the near ones blend over them.
    _order.clear();
    for (size_t i = 0; i < _texts.size(); ++i) {
        const engine::Vector4 clip = viewProj * _texts[i].world.GetColumn(3);
        _order.push_back({i, clip.w});
    }
    std::stable_sort(_order.begin(), _order.end(), [](const Order& a, const Order& b) { return a.depth > b.depth; });

    // Pixels per world unit at w = 1: the projection's vertical scale (exact for a camera
    // without scale, which cameras are).
    const engine::Vector4 row = viewProj.GetRow(1);
    const float pixelsPerUnitAtOne =
        std::sqrt(row.x * row.x + row.y * row.y + row.z * row.z) * static_cast<float>(std::max(1, targetHeight)) * 0.5f;

    _program.Use();
    glUniform1i(_program.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Pulled towards the camera so a sign at a wall's own depth shows on it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);

    for (const Order& o : _order) DrawText(_texts[o.text], viewProj, pixelsPerUnitAtOne, o.depth);

    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 0.0f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void WorldTextRenderer::DrawText(const richtext::RichTextDrawItem& item, const engine::Matrix4& viewProj, float pixelsPerUnitAtOne, float clipW) {
    // Laid out by the UI's rules at atlas resolution, in a box of no size at the origin, so the
    // alignment places the lines about the origin; then scaled back to world units.
    const float raster = RasterScale(item.sizeScale, clipW, pixelsPerUnitAtOne, LargestRun(*item.parsed));
    richtext::RichTextDrawItem inPixels = item;
    inPixels.sizeScale = raster;
    inPixels.rect = {};
    inPixels.wrap = false;
    _layout.Layout(UiRenderer::BlockFor(inPixels, _fonts), _laid);
    if (_laid.glyphs.empty()) return;

    // Layout pixels run y down; the object's plane runs y up.
    const float unit = item.sizeScale / raster;
    const engine::Matrix4 mvp = viewProj * item.world * engine::Matrix4::Scale({unit, -unit, 1.0f});
    glUniformMatrix4fv(_program.Uniform("uMvp"), 1, GL_FALSE, mvp.Data());

    // Every glyph exists now (layout made them); upload the pages before batching any quad.
    for (const PlacedGlyph& pg : _laid.glyphs) PageTexture(pg.glyph->page);

    const float inv = 1.0f / static_cast<float>(AtlasPage::SIZE);
    _batchPage = -1;
    for (const PlacedGlyph& pg : _laid.glyphs) {
        const Glyph& g = *pg.glyph;
        if (pg.color.a <= 0.0f || g.width <= 0 || g.height <= 0 || g.page >= static_cast<int>(_pages.size())) continue;
        if (g.page != _batchPage) {
            Flush();
            _batchPage = g.page;
            glBindTexture(GL_TEXTURE_2D, _pages[static_cast<size_t>(g.page)].id);
        }
        const float x0 = pg.x, y0 = pg.y, x1 = pg.x + static_cast<float>(g.width), y1 = pg.y + static_cast<float>(g.height);
        const float u0 = static_cast<float>(g.atlasX) * inv, v0 = static_cast<float>(g.atlasY) * inv;
        const float u1 = static_cast<float>(g.atlasX + g.width) * inv, v1 = static_cast<float>(g.atlasY + g.height) * inv;
        const engine::Color32 c32(pg.color);
        const uint8_t r = c32.r, gr = c32.g, b = c32.b, a = c32.a;
        const Vertex tl{x0, y0, u0, v0, r, gr, b, a}, tr{x1, y0, u1, v0, r, gr, b, a};
        const Vertex bl{x0, y1, u0, v1, r, gr, b, a}, br{x1, y1, u1, v1, r, gr, b, a};
        _vertices.insert(_vertices.end(), {tl, bl, tr, tr, bl, br});
        ++_lastGlyphs;
    }
    Flush();
    ++_lastTexts;
}

void WorldTextRenderer::Flush() {
    if (_vertices.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    _vertices.clear();
}

GLuint WorldTextRenderer::PageTexture(int page) {
    if (page < 0 || page >= static_cast<int>(_fonts.Pages().size())) return 0;
    if (page >= static_cast<int>(_pages.size())) _pages.resize(static_cast<size_t>(page) + 1);
    Page& p = _pages[static_cast<size_t>(page)];
    const AtlasPage& src = _fonts.Pages()[static_cast<size_t>(page)];
    if (!p.id) {
        glGenTextures(1, &p.id);
        glBindTexture(GL_TEXTURE_2D, p.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (p.version != src.version) {
        glBindTexture(GL_TEXTURE_2D, p.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasPage::SIZE, AtlasPage::SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, src.pixels.data());
        p.version = src.version;
    }
    return p.id;
}

}  // namespace platform
