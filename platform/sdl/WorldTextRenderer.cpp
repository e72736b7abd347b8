#include "platform/sdl/WorldTextRenderer.h"

#include <algorithm>
#include <cmath>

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

bool WorldTextRenderer::Init(std::string& error) {
    if (!_program.Build("world text", WORLD_TEXT_VS, WORLD_TEXT_FS, error)) return false;
    _batch.Init();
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
    _batch.Begin();

    for (const Order& o : _order) DrawText(_texts[o.text], viewProj, pixelsPerUnitAtOne, o.depth);

    _batch.End();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 0.0f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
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

    // Every glyph exists now (layout made them); send the pages before batching any quad.
    if (_glyphs.Stale()) {
        _glyphs.Upload();
        _batch.ForgetBinding();
    }
    for (const PlacedGlyph& pg : _laid.glyphs) {
        if (_batch.Glyph(pg, _glyphs)) ++_lastGlyphs;
    }
    // Each text has its own matrix: its quads go before the next text sets another.
    _batch.Flush();
    ++_lastTexts;
}

}  // namespace platform
