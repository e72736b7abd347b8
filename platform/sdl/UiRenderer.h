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
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/TextLayout.h"

namespace platform {

class UiRenderer {
public:
    UiRenderer(FontLibrary& fonts, GlTextureCache& textures);
    ~UiRenderer();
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
    // Clipping for what follows; an empty optional clears it.
    void SetClip(const engine::UiRect* clip);
    void End();

    // How a plain label's item becomes a text block: its font (the Arabic font for Arabic text in
    // the default font), alignment, and right-to-left text with start (left) alignment set against
    // the right edge, where its reading starts.
    static TextBlock BlockFor(const engine::UiDrawItem& item, FontLibrary& fonts);
    // A rich text's runs, each in its own colour and size.
    static TextBlock BlockFor(const richtext::RichTextDrawItem& item, FontLibrary& fonts);

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float mask;
    };
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const engine::Color& c, float mask);
    void Bind(GLuint texture);
    void Flush();
    GLuint PageTexture(int page);

    FontLibrary& _fonts;
    GlTextureCache& _textures;
    TextLayout _layout;
    TextLayoutResult _laid;
    GlProgram _program;
    GLuint _vao = 0, _vbo = 0;
    std::vector<Vertex> _vertices;
    GLuint _bound = 0;
    int _width = 1, _height = 1;
    bool _clipping = false;
    engine::UiRect _clip;
    struct Page {
        GLuint id = 0;
        uint64_t version = 0;
    };
    std::vector<Page> _pages;
    uint64_t _fontGeneration = 0;
    std::unordered_map<const void*, size_t> _richBySource;
};

}  // namespace platform
