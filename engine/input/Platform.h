#pragma once
#include "engine/core/Screen.h"
// What the game needs to know about the machine it runs on: which platform, the screen, the
// operating system's requests (low memory) and the game's own request to quit.
//
// The platform defaults to the one the build targets; tools and tests override it to try
// platform-dependent content on a desktop.
#include <optional>
#include <string_view>

#include "engine/core/Callbacks.h"

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    WebGL,
    LinuxEditor,
    WindowsEditor,
    OSXEditor,
};

// The enumerator's own spelling: "LinuxPlayer", "Android", ...
std::string_view PlatformName(RuntimePlatform platform);
std::optional<RuntimePlatform> ParsePlatform(std::string_view name);

class Platform {
public:
    static RuntimePlatform Current();
    static void OverrideCurrent(RuntimePlatform platform);
    static void ClearOverride();
    // True on phones and tablets, where touch is the primary input.
    static bool IsMobile();
    static bool& TouchEmulation() { static bool on = false; return on; }  // --touch: on-screen controls on a desktop, the mouse as a finger

    // The game asks to end; the backend's loop ends the run after the current frame.
    static void RequestQuit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }

    // Raised by the backend when the operating system warns that memory runs low.
    static Notification<>& LowMemory();

    // Forgets the override, the quit request and every low-memory listener (tests).
    static void Reset();

private:
    static inline bool _quitRequested = false;
};

// The drawable area in pixels, as the backend reports it.


}  // namespace engine
