#pragma once
// One raw device event as a backend (or a script) hands it to InputDevices. The events of a frame
// are applied in order by InputDevices::BeginFrame; a session recording stores exactly these, so
// a replay queues them again and the frame reads the same input.
//
// Positions follow InputDevices' conventions: pixels, origin bottom-left, y up.
#include <string>
#include <variant>

#include "engine/input/Gamepad.h"
#include "engine/input/InputVector.h"
#include "engine/input/Key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
inline constexpr int TOUCH_PHASE_COUNT = static_cast<int>(TouchPhase::Canceled) + 1;
inline constexpr int JOYSTICK_KIND_COUNT = static_cast<int>(JoystickKind::Generic) + 1;

struct KeyEvent {
    Key key;
    bool down;
};
struct MouseMoveEvent {
    InputVector2 position;
};
struct MouseMotionEvent {
    InputVector2 delta;
};
struct MouseButtonEvent {
    int button;
    bool down;
};
struct WheelEvent {
    float delta;
};
struct TouchEvent {
    int id;
    InputVector2 position;
    TouchPhase phase;
};
struct ConnectEvent {
    int id;
    std::string name;
    JoystickKind kind;
    bool canRumble;
};
struct DisconnectEvent {
    int id;
};
struct JoystickButtonEvent {
    int id;
    GamepadButton button;
    bool down;
};
struct JoystickAxisEvent {
    int id;
    GamepadAxis axis;
    float value;
};

using InputEvent = std::variant<KeyEvent, MouseMoveEvent, MouseMotionEvent, MouseButtonEvent, WheelEvent, TouchEvent,
                                ConnectEvent, DisconnectEvent, JoystickButtonEvent, JoystickAxisEvent>;

}  // namespace engine
