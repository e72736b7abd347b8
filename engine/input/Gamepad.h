#pragma once
// The standard gamepad layout every backend maps its pads onto. Face buttons are named by
// position (South is the bottom one) because the printed labels differ between pad families.
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class JoystickKind { Unknown, DualShock4, DualSense, XboxOne, Xbox360, SwitchPro, Generic };

enum class GamepadButton {
    South, East, West, North,
    LeftShoulder, RightShoulder,
    Back,  // also called Select
    Start, Guide,
    LeftStick, RightStick,  // stick clicks
    DpadUp, DpadDown, DpadLeft, DpadRight,
};
inline constexpr size_t GAMEPAD_BUTTON_COUNT = static_cast<size_t>(GamepadButton::DpadRight) + 1;

// Sticks read -1..1 with y positive up; triggers read 0..1.
enum class GamepadAxis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger };
inline constexpr size_t GAMEPAD_AXIS_COUNT = static_cast<size_t>(GamepadAxis::RightTrigger) + 1;

std::string_view JoystickKindName(JoystickKind kind);
std::optional<JoystickKind> ParseJoystickKind(std::string_view name);

// "South", "LeftShoulder", "Back", "DpadUp", ... ParseGamepadButton also takes "Select" for Back.
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> ParseGamepadButton(std::string_view name);

// "LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger".
std::string_view GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name);

}  // namespace engine
