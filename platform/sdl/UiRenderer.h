#pragma once
// Draws the UI draw list on top of the frame: coloured and textured rects, canvas-group alpha
// (already folded into the colours), scroll-view clipping through the scissor box, and texts laid
// out with the font library. Everything is batched into as few draws as texture and clip changes
// allow.
#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiDrawItem.h"
#include "packages/richtext/RichTextDraw.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/QuadBatch.h"
#include "platform/sdl/TextLayout.h"

namespace platform {

class UiRenderer {
public:
    UiRenderer(FontLibrary& fonts, GlTextureCache& textures, GlGlyphAtlas& glyphs);
    bool Init(std::string& error);

    // Screen size in pixels; sets the GL state the UI needs (blending on, depth off).
    void Begin(int width, int height);
    // Rich texts stand in the UI list as text items without text; `rich` holds what they draw.
    void Draw(const std::vector<engine::UiDrawItem>& items, const std::vector<richtext::RichTextDrawItem>& rich = {});
    void DrawRect(const engine::UiRect& rect, const engine::Color& color, const std::shared_ptr<engine::Texture>& texture = nullptr);
    // A sprite cut in nine: corners `border` sprite pixels square drawn at `scale` screen pixels
    // each, edges and middle stretched. Corners shrink alike when the rect is too small for them.
    void DrawSliced(const engine::UiRect& rect, const engine::Color& color, const std::shared_ptr<engine::Texture>& texture, float border,
                    float scale);
    void DrawText(const TextBlock& block);
    // Clipping for what follows; nullptr clears it.
    void SetClip(const engine::UiRect* clip);
    void End();

    // How a plain label's item becomes a text block: its font (the Arabic font for Arabic text in
    // the default font), alignment, and right-to-left text with start (left) alignment set against
    // the right edge, where its reading starts.
    static TextBlock BlockFor(const engine::UiDrawItem& item, FontLibrary& fonts);
    // A rich text's runs, each in its own colour and size.
    static TextBlock BlockFor(const richtext::RichTextDrawItem& item, FontLibrary& fonts);

private:
    FontLibrary& _fonts;
    GlTextureCache& _textures;
    GlGlyphAtlas& _glyphs;
    TextLayout _layout;
    TextLayoutResult _laid;
    GlProgram _program;
    QuadBatch _batch;
    int _width = 1, _height = 1;
    bool _clipping = false;
    engine::UiRect _clip;
    std::unordered_map<const void*, size_t> _richBySource;
};

}  // namespace platform
