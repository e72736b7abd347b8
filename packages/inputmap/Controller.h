#pragma once
// The devices a player's actions come from. The manager creates them: one keyboard, one mouse,
// a joystick per connected pad and a custom controller per definition in the input
// configuration (the on-screen touch controls are one).
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"

namespace inputmap {

enum class ControllerType { Keyboard, Mouse, Joystick, Custom };
inline constexpr size_t CONTROLLER_TYPE_COUNT = 4;

// "Keyboard", "Mouse", "Joystick", "Custom".
std::string_view ControllerTypeName(ControllerType type);

class Controller {
public:
    virtual ~Controller() = default;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    ControllerType Type() const { return _type; }
    // The device id for joysticks, the source id for custom controllers, 0 otherwise.
    int Id() const { return _id; }
    const std::string& Name() const { return _name; }

protected:
    Controller(ControllerType type, int id, std::string name);

private:
    ControllerType _type;
    int _id;
    std::string _name;
};

// Keyboard and mouse carry nothing beyond their type and name.
class SystemController final : public Controller {
public:
    SystemController(ControllerType type, std::string name) : Controller(type, 0, std::move(name)) {}
};

class Joystick final : public Controller {
public:
    static constexpr int MOTOR_COUNT = 2;
    static constexpr int LOW_FREQUENCY_MOTOR = 0;   // the heavy motor
    static constexpr int HIGH_FREQUENCY_MOTOR = 1;  // the light motor

    // Pads of a known family are named after it, so every copy of one model reads the same name
    // whatever its driver reports; any other pad keeps the name its device gives.
    Joystick(int deviceId, std::string deviceName, engine::JoystickKind kind, bool canVibrate);
    ~Joystick() override;

    int DeviceId() const { return Id(); }
    const std::string& DeviceName() const { return _deviceName; }
    engine::JoystickKind Kind() const { return _kind; }

    bool SupportsVibration() const { return _canVibrate; }
    int VibrationMotorCount() const { return _canVibrate ? MOTOR_COUNT : 0; }
    // `level` is clamped to 0..1; `duration` in real seconds, 0 or less for until changed.
    // Does nothing on a pad without vibration or for a motor it does not have.
    void SetVibration(int motorIndex, float level, float duration = 0.0f);
    float GetVibration(int motorIndex) const;
    void StopVibration();

    // Lets motors whose time is up fall silent; the manager calls this every frame.
    void UpdateVibration(double now);

private:
    struct Motor {
        float level = 0.0f;
        double endTime = 0.0;  // real time; ignored when !timed
        bool timed = false;
    };

    void SendVibration(double now);

    std::string _deviceName;
    engine::JoystickKind _kind;
    bool _canVibrate;
    std::array<Motor, MOTOR_COUNT> _motors{};
};

struct CustomElement {
    int id = 0;
    std::string name;
};

struct CustomControllerDefinition {
    std::string name;
    int sourceId = 0;
    std::string typeGuid;
    std::vector<CustomElement> axes;
    std::vector<CustomElement> buttons;
};

// A controller whose values code sets: on-screen controls write their state into it every frame
// and maps bind its elements to actions like any device's. Values stay until set again.
class CustomController final : public Controller {
public:
    explicit CustomController(CustomControllerDefinition definition);

    int SourceId() const { return Id(); }
    const std::string& TypeGuid() const { return _definition.typeGuid; }
    const CustomControllerDefinition& Definition() const { return _definition; }

    // An id the definition lacks is reported once and ignored; a value that is not a number reads 0.
    void SetAxisValue(int id, float value);
    void SetButtonValue(int id, bool value);
    float GetAxisValue(int id) const;
    bool GetButtonValue(int id) const;
    void ClearValues();

    // Whether any control is in use: a button down or an axis away from rest.
    bool HasInput(float axisThreshold) const;

private:
    int AxisIndex(int id) const;
    int ButtonIndex(int id) const;
    void ReportUnknown(int id, bool axis);

    CustomControllerDefinition _definition;
    std::vector<float> _axisValues;
    std::vector<bool> _buttonValues;
    std::set<int> _reportedAxes;
    std::set<int> _reportedButtons;
};

}  // namespace inputmap
