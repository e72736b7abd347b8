#pragma once
// The output surface: size in pixels and the full-screen request.
//
// The window backend reports the drawable size with SetSize and applies FullScreen() when it
// changes (it compares Version() with the last one it saw). Headless, the size is 1280x720.
#include <cstdint>

namespace engine {

// The screen (or window) the game draws on: size in pixels and the full-screen flag.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    static int Width() { return _width; }
    static int Height() { return _height; }
    // Width / height; 1 for a degenerate surface.
    static float Aspect() { return _height > 0 && _width > 0 ? static_cast<float>(_width) / static_cast<float>(_height) : 1.0f; }
    // Sizes below 1 pixel are taken as 1.
    static void SetSize(int width, int height);

    static bool FullScreen() { return _fullScreen; }
    static void SetFullScreen(bool fullScreen);

    // Bumped whenever size or full-screen flag change.
    static uint64_t Version() { return _version; }
    static void Reset();

private:
    static inline int _width = DEFAULT_WIDTH;
    static inline int _height = DEFAULT_HEIGHT;
    static inline bool _fullScreen = false;
    static inline uint64_t _version = 1;
};

}  // namespace engine
