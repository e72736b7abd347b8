#pragma once
// The player's look settings: how far the camera turns for a given look input (mouse, stick or
// touch drag), and whether each axis is inverted.
//
// The package keeps no copy of them. Whoever owns the player's settings installs a source, and
// the camera asks it every frame, so there is one place that holds them and a change applies at
// the next frame. Without a source the defaults apply.
#include <functional>

namespace character {

struct LookSettings {
    bool invertX = false;
    bool invertY = false;
    float sensitivity = 1.0f;

    using Source = std::function<LookSettings()>;
    // An empty source means the defaults.
    static void SetSource(Source source);
    // A sensitivity that is not a number or is negative reads as 1 or 0, so a bad setting can
    // neither spin the camera nor flip it.
    static LookSettings Current();
};

}  // namespace character
