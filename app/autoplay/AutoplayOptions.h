#pragma once
// What a run of the autoplay bot is asked to do: the language it picks on the first start, the
// device it plays with, and how long it tries each stretch of the game before giving up.
#include <string>

#include "engine/input/Gamepad.h"

namespace autoplay {

// The device family the bot's hands are on for the whole run.
enum class Device {
    KeyboardMouse,  // keys to walk and in menus, the mouse to look and fire
    Pad,            // one virtual pad: sticks, triggers, d-pad and face buttons
    Touch,          // fingers on the on-screen controls and on the widgets themselves
};

const char* DeviceName(Device device);

struct AutoplayOptions {
    std::string language = "English";  // the choice on the language panel: "English" or "Arabic"
    Device device = Device::KeyboardMouse;
    engine::JoystickKind padKind = engine::JoystickKind::XboxOne;

    // Budgets in seconds of the game's unscaled clock (the headless clock runs as fast as the
    // machine allows, so these cost no wall time there). A stretch that overruns its budget ends
    // the run with the reason.
    double startupSeconds = 90.0;   // from the first frame to the main menu
    double menuSeconds = 60.0;      // any one visit of the main menu
    double hqSeconds = 150.0;       // story, quest and boarding
    double hubSeconds = 90.0;       // to the open portal
    double levelSeconds = 180.0;    // one attempt at a level (a restart after a death is a new one)
    double creditsSeconds = 120.0;  // the victory credits back to the main menu
    double loadingSeconds = 60.0;   // any one loading screen
    double totalSeconds = 1800.0;   // the whole run

    // How many times the bot dies in one level before it stops trying.
    int maxDeathsPerLevel = 5;
};

}  // namespace autoplay
