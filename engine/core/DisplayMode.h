#pragma once
// What the player asked of the window: its size, windowed or full screen, and vertical sync. The
// game sets these (the options screen); the window backend applies them before the next frame,
// comparing Version() with the one it applied last, and reports the size it got through Screen.
// Headless, nothing applies them. On platforms whose window is the whole display (phones) the
// backend leaves size and mode alone.
//
// Full screen is the same flag as Screen::FullScreen() (which a desktop shortcut also flips):
// ScreenMode only adds whether full screen takes the display over at the requested size
// (exclusive) or covers it at its own size.
#include <cstdint>

namespace engine {

enum class ScreenMode { Windowed = 0, FullScreen = 1, ExclusiveFullScreen = 2 };
// On: wait for the display (adaptively, where the driver can); Off: present at once.
enum class VSyncMode { On = 0, Off = 1 };

class DisplayMode {
public:
    // The window's size in windowed mode, and the display mode in exclusive full screen. Sizes
    // below 1 pixel are taken as 1. Until someone asks, the window keeps the size it opened with.
    static void RequestResolution(int width, int height);
    static bool HasResolutionRequest() { return _width > 0; }
    static int RequestedWidth() { return _width; }
    static int RequestedHeight() { return _height; }

    static void SetScreenMode(ScreenMode mode);
    static ScreenMode GetScreenMode();

    static void SetVSync(VSyncMode mode);
    static VSyncMode VSync() { return _vsync; }

    // Bumped whenever a request changes (full screen through Screen has its own version).
    static uint64_t Version() { return _version; }
    // No requests: the window as it opened (tests).
    static void Reset();

private:
    static inline int _width = 0;
    static inline int _height = 0;
    static inline bool _exclusive = false;
    static inline VSyncMode _vsync = VSyncMode::On;
    static inline uint64_t _version = 1;
};

}  // namespace engine
