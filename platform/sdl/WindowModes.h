#pragma once
// Carries the engine's window requests (engine::DisplayMode: size, exclusive full screen, vertical
// sync; engine::Screen: full screen) over to an SDL window, at the start of a frame, so a change
// asked for during one frame shows in the next.
//
// A request is applied when it changes, not merely because the window differs from it: a window
// opened by the command line at its own size or without vertical sync keeps that until the
// player picks another entry. With followResolution off (a size given on the command line) size
// requests are not applied at all; with followVsync off (frame-time measurements) vertical-sync
// requests are not. Full screen is applied whenever the flag differs from the window.
#include <cstdint>

#include "engine/core/DisplayMode.h"

struct SDL_Window;

namespace platform {

class WindowModes {
public:
    // The window as it was opened, and the requests standing then.
    void Opened(SDL_Window* window, bool fullScreen, bool vsync, bool followResolution, bool followVsync);
    // True when the window's size may have changed (read it again).
    bool Apply(SDL_Window* window);

private:
    bool _followResolution = true;
    bool _followVsync = true;
    bool _fullScreen = false;
    bool _exclusive = false;
    int _requestWidth = 0, _requestHeight = 0;   // the size request last seen
    engine::VSyncMode _vsyncRequest = engine::VSyncMode::On;
};

// The swap interval for a vertical-sync mode: adaptive where the driver offers it.
void ApplySwapInterval(engine::VSyncMode mode);

}  // namespace platform
