/*
 * Checks an option row's index and turns it into a request to engine::DisplayMode for size, screen
 * mode or vertical sync. Each setter tests its range first, and an index outside it logs a warning
 * with the object's path and returns before the window is touched. Callers reach the manager
 * through Instance(), which keeps one shared reference that waking sets and destruction clears.
 */
#include "game/settings/GraphicsManager.h"

#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/DisplayMode.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game {
namespace {
engine::Ref<GraphicsManager> g_instance;
// The setters cast the index straight to the engine enum, so these counts must not exceed the
// values that ScreenMode and VSyncMode define.
constexpr int SCREEN_MODE_COUNT = 3;
constexpr int VSYNC_MODE_COUNT = 2;
}  // namespace

void ScreenResolution::Reflect(engine::RecordBuilder<ScreenResolution>& r) {
    r.Name("ScreenResolution").Field("width", &ScreenResolution::width).Field("height", &ScreenResolution::height);
}

void GraphicsManager::Reflect(engine::TypeBuilder<GraphicsManager>& t) {
    t.Field("_resolutions", &GraphicsManager::_resolutions)
        .Method("SetResolution", &GraphicsManager::SetResolution)
        .Method("SetScreenMode", &GraphicsManager::SetScreenMode)
        .Method("SetvSync", &GraphicsManager::SetvSync);
}

GraphicsManager* GraphicsManager::Instance() {
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<GraphicsManager>());
    return g_instance.Get();
}

void GraphicsManager::OnWake() { g_instance.Reset(this); }

void GraphicsManager::OnDestroyed() {
    // Cleared only while it still names this object, so a manager that woke later keeps its place.
    if (g_instance == this) g_instance.Reset();
}

void GraphicsManager::SetResolution(int resolution) {
    // The size is cast to int so that -1 compares as negative. With the default single entry, 0
    // asks for 1280 by 720 and 1 is refused.
    if (resolution < 0 || resolution >= static_cast<int>(_resolutions.size())) {
        engine::Log::Warning("no resolution " + std::to_string(resolution) + " in the list; the window keeps its size", Object().Path());
        return;
    }
    const ScreenResolution& r = _resolutions[static_cast<size_t>(resolution)];
    engine::DisplayMode::RequestResolution(r.width, r.height);
}

void GraphicsManager::SetScreenMode(int mode) {
    if (mode < 0 || mode >= SCREEN_MODE_COUNT) {
        engine::Log::Warning("no screen mode " + std::to_string(mode) + "; the window keeps its mode", Object().Path());
        return;
    }
    engine::DisplayMode::SetScreenMode(static_cast<engine::ScreenMode>(mode));
}

void GraphicsManager::SetvSync(int value) {
    if (value < 0 || value >= VSYNC_MODE_COUNT) {
        engine::Log::Warning("no vertical-sync mode " + std::to_string(value) + "; it stays as it is", Object().Path());
        return;
    }
    engine::DisplayMode::SetVSync(static_cast<engine::VSyncMode>(value));
}

}  // namespace game
