/*
 * Translates gamepad enums to and from their text names through one table per enum. A name's index
 * is the enum's numeric value, so NameOf indexes and Find searches the same array.
 */
#include "engine/input/Gamepad.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, 7> KIND_NAMES = {
    "Unknown", "DualShock4", "DualSense", "XboxOne", "Xbox360", "SwitchPro", "Generic",
};

// Same order as GamepadButton. A button added there without a name here still compiles and gets an
// empty one.
constexpr std::array<std::string_view, GAMEPAD_BUTTON_COUNT> BUTTON_NAMES = {
    "South", "East", "West", "North", "LeftShoulder", "RightShoulder", "Back", "Start", "Guide",
    "LeftStick", "RightStick", "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};

constexpr std::array<std::string_view, GAMEPAD_AXIS_COUNT> AXIS_NAMES = {
    "LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger",
};

template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    // The match is exact and case-sensitive; an unlisted name gives nullopt.
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    // A negative value turns into a huge index, so the one check below catches both ends and
    // returns an empty view.
    const auto index = static_cast<size_t>(value);
    return index < N ? names[index] : std::string_view{};
}

}  // namespace

std::string_view JoystickKindName(JoystickKind kind) { return NameOf(KIND_NAMES, kind); }
std::optional<JoystickKind> ParseJoystickKind(std::string_view name) { return Find<JoystickKind>(KIND_NAMES, name); }

std::string_view GamepadButtonName(GamepadButton button) { return NameOf(BUTTON_NAMES, button); }
std::optional<GamepadButton> ParseGamepadButton(std::string_view name) {
    // An alias for reading only: GamepadButtonName gives "Back" for the same button.
    if (name == "Select") return GamepadButton::Back;
    return Find<GamepadButton>(BUTTON_NAMES, name);
}

std::string_view GamepadAxisName(GamepadAxis axis) { return NameOf(AXIS_NAMES, axis); }
std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name) { return Find<GamepadAxis>(AXIS_NAMES, name); }

}  // namespace engine
