/*
 * Runs a frame in a fixed order over three sub-renderers that share the fonts, glyph atlas and
 * texture cache among them. Init builds them in turn, stops at the first failure, and hooks the 3D
 * texts into the scene's camera pass. Render collects the UI items, hands over the texts, draws
 * the scene, then draws UI and cursor between Begin and End. Init has to succeed before Render or
 * the accessors are used.
 */
#include "platform/sdl/Renderer.h"

#include <GLES3/gl3.h>

#include "engine/content/Asset.h"
#include "engine/content/Texture.h"
#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/ui/UiSystem.h"

namespace platform {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
    // Without fonts the game still runs; its texts are simply not drawn.
    if (!_fonts.Ok()) engine::Log::Error("texts will not show: " + _fonts.Error(), "Renderer");
    _ui = std::make_unique<UiRenderer>(_fonts, _textures, _glyphs);
    if (!_ui->Init(error)) return false;
    _scene = std::make_unique<SceneRenderer>(_textures);
    if (!_scene->Init(error)) return false;
    _worldText = std::make_unique<WorldTextRenderer>(_fonts, _glyphs);
    if (!_worldText->Init(error)) return false;
    // Runs at the end of a camera's draw, after its meshes, particles and lines. The texts must
    // therefore be set before the scene renders.
    _scene->SetWorldPass([this](const engine::Matrix4& viewProj, int targetHeight) { _worldText->Draw(viewProj, targetHeight); });
    return true;
}

void Renderer::Render(int width, int height, const CursorOverlay& cursor) {
    if ((++_frame % 120) == 0) _textures.Purge();
    // Before any text is laid out this frame, so none points at glyphs a start-over drops.
    _fonts.BeginFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Collected before the 3D view: its 3D texts come from the same list as the UI's rich texts.
    engine::UiSystem::Get().CollectDrawables(_items);
    richtext::RichTextDraw::Collect(_items, _rich);
    _worldText->SetTexts(_rich);
    // False means no camera or no render target, so the window is cleared here to keep old pixels
    // from showing behind the UI.
    if (!_scene->Render(width, height)) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    _ui->Begin(width, height);
    _ui->Draw(_items, _rich);
    DrawCursor(cursor);
    _ui->End();
}

void Renderer::DrawCursor(const CursorOverlay& cursor) {
    const std::string& path = engine::Cursor::ImagePath();
    if (path != _cursorPath) {
        // Remembered before loading, so an image that fails is warned of once and not tried again
        // until the path changes.
        _cursorPath = path;
        _cursorTexture.reset();
        if (!path.empty()) {
            std::string error;
            _cursorTexture = engine::Assets::Load<engine::Texture>(path, error);
            if (!_cursorTexture) engine::Log::Warning("cursor image: " + error, "Cursor");
        }
    }
    if (!_cursorTexture || !cursor.show || !engine::Cursor::Visible() || engine::Cursor::LockMode() == engine::CursorLockMode::Locked) return;
    const engine::InputVector2 hot = engine::Cursor::HotSpot();
    // The hot spot lands on the pointer: at (100, 50) with hot spot (4, 2), the image starts at
    // (96, 48).
    const engine::UiRect rect(cursor.x - hot.x, cursor.y - hot.y, static_cast<float>(_cursorTexture->Width()), static_cast<float>(_cursorTexture->Height()));
    _ui->SetClip(nullptr);
    _ui->DrawRect(rect, engine::Color::White(), _cursorTexture);
}

}  // namespace platform
