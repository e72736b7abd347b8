#pragma once
// A scripted play session: how the game starts and what a player does, step by step, with the
// expectations checked along the way. The format is described in tests/scenarios/README.md.
//
// Parsing checks the whole file before anything runs: an unknown step, an unknown key, a key
// name no keyboard has or a value of the wrong kind is an error with file:line:column, so a
// typo never turns into a step that silently does nothing.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Json.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Key.h"

namespace engine {

struct ScenarioPad {
    int id = 0;
    std::string name;
    JoystickKind kind = JoystickKind::Generic;
    bool canRumble = true;
};

struct ScenarioStart {
    std::string scene;          // empty: the runner's default first scene
    bool hasPreferences = false;
    JsonValue preferences;      // an object of key -> int, float or text
    bool damagedPreferences = false;
    std::string platform;       // empty: the build's own platform
    std::vector<ScenarioPad> pads;
    // The whole "start" object, for the game's start hook (language, debug, touch, ...).
    JsonValue json;
};

// One key, mouse button, pad button or input action.
struct ScenarioInput {
    enum class Device { Key, Mouse, Pad, Action };
    Device device = Device::Key;
    Key key = Key::Space;
    int mouseButton = 0;
    int pad = 0;
    GamepadButton button = GamepadButton::South;
    std::string action;

    std::string Describe() const;
};

// One thing an "expect" or a "waitUntil" looks at.
struct ScenarioCheck {
    enum class Kind { Scene, Active, Field, TimeScale, Preference, PreferenceAbsent, Mixer, Selected, Log, NoLog, Panels, Exists, Missing, Quit, Cursor, Position };
    Kind kind = Kind::Scene;
    std::string name;       // the key as written, for messages
    std::string object;     // object path (active, field, selected, exists, missing)
    std::string component;  // field
    std::string member;     // field name, preference key, mixer parameter or log fragment
    JsonValue value;        // what is expected
    double tolerance = -1;  // numbers; negative: the default (a relative 1e-5)
};

struct ScenarioStep {
    enum class Kind { Wait, WaitUntil, Press, Hold, Release, Stick, Touch, Pointer, Wheel, Connect, Disconnect, Click, Call, MoveTo, Set, Expect };
    Kind kind = Kind::Wait;
    int index = 0;     // 1-based, as messages show it
    SourcePos pos;
    std::string text;  // the step's JSON on one line, for messages

    // wait: exactly one of frames, seconds (simulated) or real seconds
    long frames = -1;
    double seconds = -1;
    double realSeconds = -1;
    // waitUntil and expect
    std::vector<ScenarioCheck> checks;
    double timeout = 30;
    // press, hold, release (hold: duration < 0 keeps it held)
    ScenarioInput input;
    double holdSeconds = -1;
    // stick, connect, disconnect
    ScenarioPad pad;
    GamepadAxis axis = GamepadAxis::LeftStickX;
    float axisValue = 0;
    // touch: a tap unless a phase is given; pointer: the mouse's new position; wheel: notches in y
    int touchId = 0;
    float x = 0, y = 0;
    bool hasPhase = false;
    TouchPhase phase = TouchPhase::Began;
    // click, call, moveTo, set
    std::string object;
    std::string component;
    std::string member;  // method or field
    JsonValue value;     // call argument (null: none), set value
    std::string target;  // moveTo: the target object's path, or empty with `position`
    float position[3] = {0, 0, 0};
};

class Scenario {
public:
    // Returns false with "file:line:column: reason" in `error`.
    static bool Parse(std::string_view text, const std::string& file, Scenario& out, std::string& error);
    static bool Load(const std::filesystem::path& file, Scenario& out, std::string& error);

    const std::string& File() const { return _file; }
    const ScenarioStart& Start() const { return _start; }
    const std::vector<ScenarioStep>& Steps() const { return _steps; }

private:
    std::string _file;
    ScenarioStart _start;
    std::vector<ScenarioStep> _steps;
};

}  // namespace engine
