/*
 * Stores the surface size and full-screen flag; the setters bump the version only on a real
 * change.
 */
#include "engine/core/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    ++_version;
}

void Screen::SetFullScreen(bool fullScreen) {
    if (fullScreen == _fullScreen) return;
    _fullScreen = fullScreen;
    ++_version;
}

void Screen::Reset() {
    _width = 1280;
    _height = 720;
    _fullScreen = false;
    // Bumped even when the values were already the defaults.
    ++_version;
}

}  // namespace engine
