/*
 * Answers axis and button queries by name from the keyboard, mouse and pad state that InputDevices
 * holds for the current frame. GetAxis picks a source by name, while the three button getters
 * share ReadButton and differ only in the ButtonRead they pass. Nothing is cached between calls
 * except the set of names already reported, so results change when InputDevices::BeginFrame runs.
 */
#include "engine/input/InputAxes.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputDevices.h"

namespace engine {
namespace {

void ReportUnknown(std::string_view name) {
    // Scripts ask every frame: one line per misspelt name is enough.
    static std::set<std::string, std::less<>> reported;
    // The transparent std::less<> lets the lookup take a string_view, so a repeated name builds no
    // std::string.
    if (reported.contains(name)) return;
    reported.emplace(name);
    Log::Warning("no input axis or button is named \"" + std::string(name) + "\"", "InputAxes");
}

// Opposite directions cancel: D with the left arrow gives 1 - 1 = 0. Two keys for the same
// direction still give 1, not 2.
float KeyPair(Key negative, Key positive, Key negativeAlt, Key positiveAlt) {
    float value = 0.0f;
    if (InputDevices::GetKey(positive) || InputDevices::GetKey(positiveAlt)) value += 1.0f;
    if (InputDevices::GetKey(negative) || InputDevices::GetKey(negativeAlt)) value -= 1.0f;
    return value;
}

// The left stick's x or y after a radial dead zone, rescaled so motion starts smoothly at its edge.
float LeftStick(bool wantY) {
    float best = 0.0f;
    for (int id : InputDevices::JoystickIds()) {
        const float x = InputDevices::GetJoystickAxis(id, GamepadAxis::LeftStickX);
        const float y = InputDevices::GetJoystickAxis(id, GamepadAxis::LeftStickY);
        const float length = std::sqrt(x * x + y * y);
        // This also skips a centred stick, whose zero length would otherwise divide by zero below.
        if (length <= InputAxes::STICK_DEAD_ZONE) continue;
        // With a dead zone of 0.2, x = 0.6 and y = 0 give (0.6 - 0.2) / 0.8 = 0.5. The cap matters
        // in the corners, where x = y = 1 has a length of about 1.41.
        const float scaled = std::min(1.0f, (length - InputAxes::STICK_DEAD_ZONE) / (1.0f - InputAxes::STICK_DEAD_ZONE));
        const float value = (wantY ? y : x) / length * scaled;
        // Pads compete on the requested component alone, so x and y may come from different pads.
        if (std::fabs(value) > std::fabs(best)) best = value;
    }
    return best;
}

// Opposite keys that cancel to 0 count as no keys, so the stick is read then.
float KeysOrStick(float keys, bool wantY) { return keys != 0.0f ? keys : LeftStick(wantY); }

enum class ButtonRead { Held, Down, Up };

// Sources are combined with a plain or, so Up can be true for a pad while Space is still held.
bool ReadJump(ButtonRead read) {
    auto key = [read](Key k) {
        return read == ButtonRead::Held ? InputDevices::GetKey(k)
               : read == ButtonRead::Down ? InputDevices::GetKeyDown(k)
                                          : InputDevices::GetKeyUp(k);
    };
    auto pad = [read](int id) {
        return read == ButtonRead::Held ? InputDevices::GetJoystickButton(id, GamepadButton::South)
               : read == ButtonRead::Down ? InputDevices::GetJoystickButtonDown(id, GamepadButton::South)
                                          : InputDevices::GetJoystickButtonUp(id, GamepadButton::South);
    };
    if (key(Key::Space)) return true;
    for (int id : InputDevices::JoystickIds()) {
        if (pad(id)) return true;
    }
    return false;
}

bool ReadButton(std::string_view name, ButtonRead read) {
    if (name == "Jump") return ReadJump(read);
    ReportUnknown(name);
    return false;
}

}  // namespace

float InputAxes::GetAxis(std::string_view name) {
    if (name == "Horizontal") {
        return KeysOrStick(KeyPair(Key::A, Key::D, Key::LeftArrow, Key::RightArrow), false);
    }
    if (name == "Vertical") {
        return KeysOrStick(KeyPair(Key::S, Key::W, Key::DownArrow, Key::UpArrow), true);
    }
    if (name == "Mouse X") return InputDevices::MouseDelta().x * MOUSE_AXIS_SCALE;
    if (name == "Mouse Y") return InputDevices::MouseDelta().y * MOUSE_AXIS_SCALE;
    if (name == "Mouse ScrollWheel") return InputDevices::MouseWheel();
    if (name == "Jump") return ReadJump(ButtonRead::Held) ? 1.0f : 0.0f;
    ReportUnknown(name);
    return 0.0f;
}

bool InputAxes::GetButton(std::string_view name) { return ReadButton(name, ButtonRead::Held); }
bool InputAxes::GetButtonDown(std::string_view name) { return ReadButton(name, ButtonRead::Down); }
bool InputAxes::GetButtonUp(std::string_view name) { return ReadButton(name, ButtonRead::Up); }

}  // namespace engine
