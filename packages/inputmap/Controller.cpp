/*
 * Keeps the state behind two kinds of controller: the rumble of a pad and the values that code
 * writes into a custom controller. A pad stores a level and an end time per motor, and each change
 * is sent to the device as one request built from both motors. A timed motor is cleared only by
 * UpdateVibration, so that has to run regularly with the same real-time clock that SetVibration
 * reads. A custom controller maps the ids of its definition to positions in two value lists, which
 * keep the sizes the definition had at construction.
 */
#include "packages/inputmap/Controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"

namespace inputmap {

// The configuration parser compares a map's "controller" field with these exact spellings, so
// changing one changes which files load. A value outside the enum gives an empty view.
std::string_view ControllerTypeName(ControllerType type) {
    switch (type) {
        case ControllerType::Keyboard: return "Keyboard";
        case ControllerType::Mouse: return "Mouse";
        case ControllerType::Joystick: return "Joystick";
        case ControllerType::Custom: return "Custom";
    }
    return {};
}

Controller::Controller(ControllerType type, int id, std::string name) : _type(type), _id(id), _name(std::move(name)) {}

namespace {

// Returns a new string, so the base class holds its own name before the constructor moves the
// device name into its member. A pad of another kind with an empty device name becomes "Gamepad".
std::string NameFor(engine::JoystickKind kind, std::string_view deviceName) {
    switch (kind) {
        case engine::JoystickKind::DualShock4: return "Sony DualShock 4";
        case engine::JoystickKind::DualSense: return "Sony DualSense";
        case engine::JoystickKind::XboxOne: return "Microsoft Xbox One Controller";
        case engine::JoystickKind::Xbox360: return "Microsoft Xbox 360 Controller";
        default: break;
    }
    return deviceName.empty() ? std::string("Gamepad") : std::string(deviceName);
}

}  // namespace

// --- Joystick -------------------------------------------------------------------------------

Joystick::Joystick(int deviceId, std::string deviceName, engine::JoystickKind kind, bool canVibrate)
    : Controller(ControllerType::Joystick, deviceId, NameFor(kind, deviceName)),
      _deviceName(std::move(deviceName)),
      _kind(kind),
      _canVibrate(canVibrate) {}

Joystick::~Joystick() = default;

// Replaces one motor's state and resends both, since a request always carries the two levels
// together.
void Joystick::SetVibration(int motorIndex, float level, float duration) {
    if (!_canVibrate || motorIndex < 0 || motorIndex >= MOTOR_COUNT) return;
    const double now = engine::Time::RealTimeSinceStart();
    Motor& motor = _motors[static_cast<size_t>(motorIndex)];
    // The finite test comes first because clamp would let NaN through. Infinity also becomes 0
    // here, not 1.
    motor.level = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    motor.timed = duration > 0.0f;
    // Stored as an absolute time: 0.5 seconds asked for at 10.0 ends at 10.5. A NaN duration fails
    // the test above and counts as untimed.
    motor.endTime = motor.timed ? now + static_cast<double>(duration) : 0.0;
    SendVibration(now);
}

// Gives the stored level, not a reading from the device. A motor whose time is up still reports
// its level until UpdateVibration clears it.
float Joystick::GetVibration(int motorIndex) const {
    if (motorIndex < 0 || motorIndex >= MOTOR_COUNT) return 0.0f;
    return _motors[static_cast<size_t>(motorIndex)].level;
}

void Joystick::StopVibration() {
    if (!_canVibrate) return;
    // Clearing both motors keeps a later SetVibration on one of them from bringing back the
    // other's old level.
    for (Motor& motor : _motors) motor = Motor{};
    engine::InputDevices::StopJoystickRumble(DeviceId());
}

void Joystick::UpdateVibration(double now) {
    bool changed = false;
    for (Motor& motor : _motors) {
        // Silent motors are passed over, so a pad at rest causes no requests. A motor ends as soon
        // as the clock reaches its end time.
        if (motor.level > 0.0f && motor.timed && now >= motor.endTime) {
            motor = Motor{};
            changed = true;
        }
    }
    // Sent after the loop, so two motors ending in the same frame cost one request.
    if (changed) SendVibration(now);
}

void Joystick::SendVibration(double now) {
    const Motor& low = _motors[LOW_FREQUENCY_MOTOR];
    const Motor& high = _motors[HIGH_FREQUENCY_MOTOR];
    if (low.level <= 0.0f && high.level <= 0.0f) {
        engine::InputDevices::StopJoystickRumble(DeviceId());
        return;
    }
    // One request carries both motors. It lasts as long as the longer-running motor; when the
    // shorter one ends, UpdateVibration sends the rest. An untimed motor keeps it open-ended.
    double remaining = 0.0;
    // With the low motor ending at 12.0 and the high one at 10.5, a call at 10.0 asks for 2
    // seconds of both. At 10.5 the high motor is cleared and a new request runs the low one alone
    // for 1.5 seconds.
    bool openEnded = false;
    for (const Motor& motor : _motors) {
        if (motor.level <= 0.0f) continue;
        if (!motor.timed) openEnded = true;
        else remaining = std::max(remaining, motor.endTime - now);
    }
    // A duration of 0 means open-ended, so a timed request must stay above it. The remaining time
    // can be 0 when a motor has just run out and the other is changed before UpdateVibration
    // clears it; the smallest positive float then stands in.
    const float duration = openEnded ? 0.0f : std::max(static_cast<float>(remaining), std::numeric_limits<float>::min());
    engine::InputDevices::SetJoystickRumble(DeviceId(), low.level, high.level, duration);
}

// --- CustomController -----------------------------------------------------------------------

CustomController::CustomController(CustomControllerDefinition definition)
    : Controller(ControllerType::Custom, definition.sourceId, definition.name),
      _definition(std::move(definition)),
      _axisValues(_definition.axes.size(), 0.0f),
      _buttonValues(_definition.buttons.size(), false) {}

// Ids may be sparse, while values sit in definition order: with axes of ids 5 and 9, id 9 gives
// position 1. An unknown id gives -1.
int CustomController::AxisIndex(int id) const {
    for (size_t i = 0; i < _definition.axes.size(); ++i) {
        if (_definition.axes[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int CustomController::ButtonIndex(int id) const {
    for (size_t i = 0; i < _definition.buttons.size(); ++i) {
        if (_definition.buttons[i].id == id) return static_cast<int>(i);
    }
    return -1;
}


// Axes and buttons are remembered in separate sets, so a missing axis 7 and a missing button 7
// each get their own warning.
void CustomController::ReportUnknown(int id, bool axis) {
    // On-screen controls write every frame: say it once.
    if (!(axis ? _reportedAxes : _reportedButtons).insert(id).second) return;
    engine::Log::Warning(std::string("has no ") + (axis ? "axis" : "button") + " with id " + std::to_string(id), Name());
}

void CustomController::SetAxisValue(int id, float value) {
    const int index = AxisIndex(id);
    if (index < 0) {
        ReportUnknown(id, true);
        return;
    }
    // Finite values are stored unclamped, so 2.5 stays 2.5.
    _axisValues[static_cast<size_t>(index)] = std::isfinite(value) ? value : 0.0f;
}

void CustomController::SetButtonValue(int id, bool value) {
    const int index = ButtonIndex(id);
    if (index < 0) {
        ReportUnknown(id, false);
        return;
    }
    _buttonValues[static_cast<size_t>(index)] = value;
}

// Unlike the setter, reading an unknown id is silent and gives the rest value.
float CustomController::GetAxisValue(int id) const {
    const int index = AxisIndex(id);
    return index < 0 ? 0.0f : _axisValues[static_cast<size_t>(index)];
}

bool CustomController::GetButtonValue(int id) const {
    const int index = ButtonIndex(id);
    return index >= 0 && _buttonValues[static_cast<size_t>(index)];
}

// Overwrites in place, because the lists must keep one entry per defined element for the index
// lookups to stay in bounds.
void CustomController::ClearValues() {
    std::fill(_axisValues.begin(), _axisValues.end(), 0.0f);
    std::fill(_buttonValues.begin(), _buttonValues.end(), false);
}

bool CustomController::HasInput(float axisThreshold) const {
    for (bool down : _buttonValues) {
        if (down) return true;
    }
    for (float value : _axisValues) {
        // The size of the deflection counts, not its direction: with a threshold of 0.3, -0.4 is
        // input, while exactly 0.3 is not.
        if (std::fabs(value) > axisThreshold) return true;
    }
    return false;
}

}  // namespace inputmap
