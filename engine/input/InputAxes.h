#pragma once
// A handful of named axes and buttons over the raw devices, for small showcase scripts that
// do not need the full input mapping:
//
//   "Horizontal"         A/D, Left/Right arrows, left stick x       -1..1
//   "Vertical"           S/W, Down/Up arrows, left stick y          -1..1
//   "Mouse X", "Mouse Y" mouse delta this frame * MOUSE_AXIS_SCALE
//   "Mouse ScrollWheel"  wheel notches this frame
//   "Jump" (button)      Space, South on any pad
//
// Keys win over sticks when both are used. Sticks use a radial dead zone of STICK_DEAD_ZONE;
// with several pads the one pushed furthest counts. An unknown name reads 0 / false and is
// reported once.
#include <string_view>

namespace engine {

class InputAxes {
public:
    static constexpr float MOUSE_AXIS_SCALE = 0.1f;
    static constexpr float STICK_DEAD_ZONE = 0.2f;

    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};

}  // namespace engine
