/*
 * Keeps the window requests in static state and bumps a version on each change, leaving the full
 * screen flag itself to Screen.
 */
#include "engine/core/DisplayMode.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine {

void DisplayMode::RequestResolution(int width, int height) {
    // Keeps 0 free to mean no request: asking for 0 by 720 stores 1 by 720.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    ++_version;
}

void DisplayMode::SetScreenMode(ScreenMode mode) {
    const bool exclusive = mode == ScreenMode::ExclusiveFullScreen;
    // Windowed to FullScreen leaves this version alone; only Screen's flag changes.
    if (exclusive != _exclusive) {
        _exclusive = exclusive;
        ++_version;
    }
    Screen::SetFullScreen(mode != ScreenMode::Windowed);
}

ScreenMode DisplayMode::GetScreenMode() {
    if (!Screen::FullScreen()) return ScreenMode::Windowed;
    return _exclusive ? ScreenMode::ExclusiveFullScreen : ScreenMode::FullScreen;
}

void DisplayMode::SetVSync(VSyncMode mode) {
    if (mode == _vsync) return;
    _vsync = mode;
    ++_version;
}

void DisplayMode::Reset() {
    _width = 0;
    _height = 0;
    _exclusive = false;
    _vsync = VSyncMode::On;
    // Counts on rather than restarting, so the reset shows as a change.
    ++_version;
}

}  // namespace engine
