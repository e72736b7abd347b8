#pragma once
// Draws one frame: the 3D view of the scene's cameras (3D texts included), then the UI over it,
// then the custom cursor.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiDrawItem.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/WorldTextRenderer.h"

namespace engine {
class Texture;
}

namespace platform {

struct CursorOverlay {
    bool show = false;
    float x = 0, y = 0;  // UI pixels, top-left origin
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(std::string& error);
    void Render(int width, int height, const CursorOverlay& cursor);

    GlTextureCache& Textures() { return _textures; }
    UiRenderer& Ui() { return *_ui; }
    SceneRenderer& Scene() { return *_scene; }
    WorldTextRenderer& WorldText() { return *_worldText; }

private:
    void DrawCursor(const CursorOverlay& cursor);

    FontLibrary _fonts;
    GlGlyphAtlas _glyphs{_fonts};
    GlTextureCache _textures;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<WorldTextRenderer> _worldText;
    std::vector<engine::UiDrawItem> _items;
    std::vector<richtext::RichTextDrawItem> _rich;
    std::string _cursorPath;
    std::shared_ptr<engine::Texture> _cursorTexture;
    int _frame = 0;
};

}  // namespace platform
