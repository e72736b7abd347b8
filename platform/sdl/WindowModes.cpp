/*
 * Carries the engine's display requests over to the SDL window: swap interval, full-screen mode
 * and size. Opened records the state the window starts in; Apply compares the current requests
 * with that record, acts on differences and updates it, so it can be called repeatedly.
 */
#include "platform/sdl/WindowModes.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace platform {

// Any mode but Off first asks for adaptive sync (-1); SDL returns non-zero where that is
// unsupported, and ordinary vertical sync (1) is used.
void ApplySwapInterval(engine::VSyncMode mode) {
    if (mode == engine::VSyncMode::Off) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Late frames tear instead of waiting a whole refresh, where the driver can do that.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void WindowModes::Opened(SDL_Window*, bool fullScreen, bool vsync, bool followResolution, bool followVsync) {
    _followResolution = followResolution;
    _followVsync = followVsync;
    _fullScreen = fullScreen;
    _exclusive = false;
    _requestWidth = engine::DisplayMode::RequestedWidth();
    _requestHeight = engine::DisplayMode::RequestedHeight();
    // A window opened without vertical sync counts as a standing Off request, so asking for On
    // later is a change that applies.
    _vsyncRequest = vsync ? engine::DisplayMode::VSync() : engine::VSyncMode::Off;
}

bool WindowModes::Apply(SDL_Window* window) {
    if (!window) return false;
    // A change of sync alone does not make Apply return true, which reports only mode or size
    // changes.
    if (_followVsync && engine::DisplayMode::VSync() != _vsyncRequest) {
        _vsyncRequest = engine::DisplayMode::VSync();
        ApplySwapInterval(_vsyncRequest);
    }

    const bool full = engine::Screen::FullScreen();
    // Exclusive counts only while full screen, so switching that setting in a window is not a
    // change.
    const bool exclusive = full && engine::DisplayMode::GetScreenMode() == engine::ScreenMode::ExclusiveFullScreen;
    const int w = engine::DisplayMode::RequestedWidth(), h = engine::DisplayMode::RequestedHeight();
    const bool sizeRequested = _followResolution && engine::DisplayMode::HasResolutionRequest();
    const bool newSize = sizeRequested && (w != _requestWidth || h != _requestHeight);
    if (full == _fullScreen && exclusive == _exclusive && !newSize) return false;

    if (!full) {
        if (_fullScreen && SDL_SetWindowFullscreen(window, 0) != 0) engine::Log::Warning(std::string("windowed: ") + SDL_GetError(), "Window");
        // Coming back from full screen the window takes the requested size again, not the one SDL
        // kept from before.
        if (sizeRequested && (newSize || _fullScreen)) SDL_SetWindowSize(window, w, h);
    } else if (exclusive) {
        if (sizeRequested) {
            SDL_DisplayMode want{};
            want.w = w;
            want.h = h;
            SDL_DisplayMode closest{};
            // The mode is chosen before the switch below, because SDL uses it when entering
            // exclusive full screen.
            if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window), &want, &closest)) {
                SDL_SetWindowDisplayMode(window, &closest);
            } else {
                engine::Log::Warning("no display mode near " + std::to_string(w) + "x" + std::to_string(h) + "; full screen at the display's own",
                                     "Window");
            }
        }
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) engine::Log::Warning(std::string("full screen: ") + SDL_GetError(), "Window");
    } else if (!_fullScreen || _exclusive) {
        // Desktop full screen keeps the display's resolution, so a new size alone does nothing to
        // the window here.
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            engine::Log::Warning(std::string("full screen: ") + SDL_GetError(), "Window");
    }
    // Recorded even when SDL refused, so a failed switch is not retried and logged on each call.
    _fullScreen = full;
    _exclusive = exclusive;
    if (sizeRequested) {
        _requestWidth = w;
        _requestHeight = h;
    }
    return true;
}

}  // namespace platform
