/*
 * Reports the platform the program was built for, unless an override is set, and holds the
 * low-memory notification. Current reads the override first and falls back to the compile-time
 * choice, so IsMobile follows an override too.
 */
#include "engine/input/Platform.h"

#include <algorithm>
#include <array>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {
namespace {

// Indexed by the numeric value of RuntimePlatform, so the order here must match that enum.
constexpr std::array<std::string_view, 9> PLATFORM_NAMES = {
    "LinuxPlayer", "WindowsPlayer", "OSXPlayer", "Android", "IPhonePlayer",
    "WebGL", "LinuxEditor", "WindowsEditor", "OSXEditor",
};

// Picks one value from the compiler's macros and does not return the editor platforms; Current
// gives those through an override. Targets matching no branch count as LinuxPlayer.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGL;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::OSXPlayer;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::optional<RuntimePlatform>& Override() {
    static std::optional<RuntimePlatform> value;
    return value;
}

}  // namespace

std::string_view PlatformName(RuntimePlatform platform) {
    const auto index = static_cast<size_t>(platform);
    return index < PLATFORM_NAMES.size() ? PLATFORM_NAMES[index] : std::string_view{};
}

// The match is exact, including letter case, unlike ParseKey.
std::optional<RuntimePlatform> ParsePlatform(std::string_view name) {
    for (size_t i = 0; i < PLATFORM_NAMES.size(); ++i) {
        if (PLATFORM_NAMES[i] == name) return static_cast<RuntimePlatform>(i);
    }
    return std::nullopt;
}

RuntimePlatform Platform::Current() { return Override().value_or(BuildPlatform()); }

void Platform::OverrideCurrent(RuntimePlatform platform) { Override() = platform; }

void Platform::ClearOverride() { Override().reset(); }

bool Platform::IsMobile() {
    const RuntimePlatform p = Current();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

// Returns the same object on every call, so listeners added through one reference are seen by all.
Notification<>& Platform::LowMemory() {
    static Notification<> notification;
    return notification;
}

// Listeners are removed but the notification object stays, so references to it remain valid.
void Platform::Reset() {
    ClearOverride();
    _quitRequested = false;
    LowMemory().RemoveAllListeners();
}


}  // namespace engine
