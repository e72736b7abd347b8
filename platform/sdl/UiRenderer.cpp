/*
 * Draws the UI in screen pixels with one shader program and one quad batch. Begin sets the GL
 * state and the screen size, the drawing calls add quads, and End closes the batch, so drawing
 * belongs between the two. Draw walks the item list in order; images become one or nine quads,
 * while texts become a TextBlock that is laid out and added glyph by glyph. Before the scissor box
 * or the glyph pages change, the batch is flushed, so that quads already queued are drawn with the
 * state they were made for.
 */
#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Texture.h"
#include "packages/richtext/FontAsset.h"

namespace platform {
namespace {

// Maps pixels to clip space and flips y, since screen rows run downwards. On a 200 by 100 screen,
// (0, 0) becomes (-1, 1), the top left, and (200, 100) becomes (1, -1).
const char* UI_VS = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMask;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMask;
void main() {
    vec2 c = aPos / uScreen * 2.0 - 1.0;
    gl_Position = vec4(c.x, -c.y, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vMask = aMask;
}
)";

// Glyph pages are single-channel coverage; everything else is colour times texture.
const char* UI_FS = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
in float vMask;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (vMask > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    oColor = t * vColor;
}
)";

// Rich-text alignments name the same rows and columns as our layout, in the same order.
static_assert(static_cast<int>(richtext::HorizontalAlignment::Justified) == static_cast<int>(TextHAlign::Justified));
// The rich-text BlockFor casts these enums by number, so a mismatch would silently misalign text;
// here it stops the build.
static_assert(static_cast<int>(richtext::VerticalAlignment::Baseline) == static_cast<int>(TextVAlign::Baseline));
static_assert(static_cast<int>(richtext::VerticalAlignment::Bottom) == static_cast<int>(TextVAlign::Bottom));

// Left anchors, and values outside the enum, take the default.
TextHAlign HorizontalOf(engine::TextAnchor a) {
    switch (a) {
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::LowerCenter: return TextHAlign::Center;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight: return TextHAlign::Right;
        default: return TextHAlign::Left;
    }
}

TextVAlign VerticalOf(engine::TextAnchor a) {
    switch (a) {
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::MiddleRight: return TextVAlign::Middle;
        case engine::TextAnchor::LowerLeft:
        case engine::TextAnchor::LowerCenter:
        case engine::TextAnchor::LowerRight: return TextVAlign::Bottom;
        default: return TextVAlign::Top;
    }
}

}  // namespace

UiRenderer::UiRenderer(FontLibrary& fonts, GlTextureCache& textures, GlGlyphAtlas& glyphs)
    : _fonts(fonts), _textures(textures), _glyphs(glyphs), _layout(fonts) {}

bool UiRenderer::Init(std::string& error) {
    if (!_program.Build("ui", UI_VS, UI_FS, error)) return false;
    _batch.Init();
    return true;
}

void UiRenderer::Begin(int width, int height) {
    // The vertex shader divides by the screen size, so neither side may be zero.
    _width = std::max(1, width);
    _height = std::max(1, height);
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so that it accumulates as coverage: half-opaque
    // colour over alpha 0 leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    // SetClip skips changes it believes are already in place, so this flag has to match the
    // scissor test just switched off.
    _clipping = false;
    _program.Use();
    glUniform2f(_program.Uniform("uScreen"), static_cast<float>(_width), static_cast<float>(_height));
    glUniform1i(_program.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    _batch.Begin();
}

void UiRenderer::End() {
    // The batch ends while the scissor box is still set, so quads it has yet to draw keep their
    // clip.
    _batch.End();
    glDisable(GL_SCISSOR_TEST);
}

void UiRenderer::SetClip(const engine::UiRect* clip) {
    const bool same = clip ? (_clipping && *clip == _clip) : !_clipping;
    if (same) return;
    _batch.Flush();
    if (!clip) {
        _clipping = false;
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    _clipping = true;
    _clip = *clip;
    // Edges round outwards, so pixels the clip only partly covers stay visible: 10.4 to 20.2
    // becomes 10 to 21.
    const int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->Right()));
    const int y0 = static_cast<int>(std::floor(clip->y)), y1 = static_cast<int>(std::ceil(clip->Bottom()));
    glEnable(GL_SCISSOR_TEST);
    // With a height of 600, a clip from y 100 to 150 starts at GL row 450 and is 50 rows high.
    glScissor(x0, _height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));  // GL counts rows from the bottom
}

void UiRenderer::DrawRect(const engine::UiRect& rect, const engine::Color& color, const std::shared_ptr<engine::Texture>& texture) {
    if (rect.IsEmpty() || color.a <= 0.0f) return;
    _batch.Bind(_textures.Get(texture));
    _batch.Quad(rect.x, rect.y, rect.Right(), rect.Bottom(), 0, 0, 1, 1, color, 0.0f);
}

void UiRenderer::DrawSliced(const engine::UiRect& rect, const engine::Color& color, const std::shared_ptr<engine::Texture>& texture, float border,
                            float scale) {
    // Without a usable texture size or border there is nothing to slice, and the divisions below
    // need a non-zero size. The negated comparison also sends a NaN border here.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 || !(border > 0.0f)) {
        DrawRect(rect, color, texture);
        return;
    }
    if (rect.IsEmpty() || color.a <= 0.0f) return;
    _batch.Bind(_textures.Get(texture));
    const float u = std::min(0.5f, border / static_cast<float>(texture->Width()));
    const float v = std::min(0.5f, border / static_cast<float>(texture->Height()));
    // One size serves both axes, so corners stay square, and half of each side is the limit, so
    // opposite corners never overlap. A border of 8 at scale 2 in a 100 by 20 rect gives min(16,
    // 50, 10) = 10.
    const float b = std::min({border * scale, rect.width * 0.5f, rect.height * 0.5f});
    const float xs[4] = {rect.x, rect.x + b, rect.Right() - b, rect.Right()};
    const float ys[4] = {rect.y, rect.y + b, rect.Bottom() - b, rect.Bottom()};
    const float us[4] = {0, u, 1 - u, 1};
    const float vs[4] = {0, v, 1 - v, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            _batch.Quad(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1], color, 0.0f);
}

TextBlock UiRenderer::BlockFor(const engine::UiDrawItem& item, FontLibrary& fonts) {
    TextBlock block;
    block.rect = item.rect;
    block.wrap = item.wrap;
    block.hAlign = HorizontalOf(item.alignment);
    block.vAlign = VerticalOf(item.alignment);
    block.rightToLeft = ContainsArabic(item.text);
    int font = fonts.Resolve(item.font);
    if (block.rightToLeft) {
        // A font the item names is kept even for Arabic text; only the default is replaced.
        // Likewise, only left alignment is turned round below, and centred text stays centred.
        if (item.font.empty()) font = fonts.ArabicFont();
        if (block.hAlign == TextHAlign::Left) block.hAlign = TextHAlign::Right;
    }
    block.spans.push_back({item.text, item.color, item.fontSize > 0 ? item.fontSize : 14.0f, font});
    return block;
}

void UiRenderer::DrawText(const TextBlock& block) {
    _layout.Layout(block, _laid);
    // Laying out may have added glyphs to any page: send them before the first quad of this
    // text, after what is batched from the old copy is drawn.
    if (_glyphs.Stale()) {
        _batch.Flush();
        _glyphs.Upload();
        // The batch forgets which texture it had bound, so the next glyph binds again instead of
        // relying on the state from before the upload.
        _batch.ForgetBinding();
    }
    for (const PlacedGlyph& pg : _laid.glyphs) _batch.Glyph(pg, _glyphs);
}

TextBlock UiRenderer::BlockFor(const richtext::RichTextDrawItem& item, FontLibrary& fonts) {
    TextBlock block;
    block.rect = item.rect;
    block.wrap = item.wrap;
    block.rightToLeft = item.rightToLeft;
    block.hAlign = static_cast<TextHAlign>(item.alignment.h);
    block.vAlign = static_cast<TextVAlign>(item.alignment.v);
    int font = fonts.EnglishFont();
    if (item.font) {
        font = fonts.ResolveFont(item.font->File(), item.font->Family(), item.font->FallbackFamilies());
    } else if (item.parsed && (item.rightToLeft || ContainsArabic(item.parsed->plainText))) {
        font = fonts.ArabicFont();
    }
    // A block without spans lays out to nothing, so an unparsed text draws no glyphs.
    if (!item.parsed) return block;
    for (const richtext::TextRun& run : item.parsed->runs) {
        const int style = (run.bold ? FontLibrary::BOLD : 0) | (run.italic ? FontLibrary::ITALIC : 0);
        block.spans.push_back({run.text, item.ColorOf(run), run.size * item.sizeScale, font, style});
    }
    return block;
}

void UiRenderer::Draw(const std::vector<engine::UiDrawItem>& items, const std::vector<richtext::RichTextDrawItem>& rich) {
    // The map holds indexes into this call's `rich`, so it is rebuilt each time. If two
    // screen-space entries share a source, the later one wins.
    _richBySource.clear();
    for (size_t i = 0; i < rich.size(); ++i) {
        if (rich[i].space == richtext::RichTextSpace::Screen && rich[i].source) _richBySource[rich[i].source] = i;
    }
    for (const engine::UiDrawItem& item : items) {
        if (item.kind == engine::UiDrawKind::Image) {
            SetClip(item.clipped ? &item.clip : nullptr);
            if (item.sliceBorder > 0.0f) {
                DrawSliced(item.rect, item.color, item.texture, item.sliceBorder, item.sliceScale);
            } else {
                DrawRect(item.rect, item.color, item.texture);
            }
            continue;
        }
        const engine::Behaviour* source = item.source;
        // A rich text is drawn at its text item's turn in the list, which keeps the stacking
        // order, and uses its own clip instead of the item's. A null source never matches.
        if (auto it = _richBySource.find(source); source && it != _richBySource.end()) {
            const richtext::RichTextDrawItem& r = rich[it->second];
            SetClip(r.clipped ? &r.clip : nullptr);
            DrawText(BlockFor(r, _fonts));
        } else if (!item.text.empty() && item.color.a > 0.0f) {
            SetClip(item.clipped ? &item.clip : nullptr);
            DrawText(BlockFor(item, _fonts));
        }
    }
    // Leaves no clip behind for rects or texts drawn directly after this.
    SetClip(nullptr);
}

}  // namespace platform
