#pragma once
// The input configuration: which key, button, stick or touch control feeds which action of
// which player. It is data (content/input.json); this header holds its parsed form.
//
// File layout:
//   {
//     "stickDeadZone": 0.2,           radial, for both sticks of every pad
//     "triggerDeadZone": 0.2,
//     "customControllers": [ { "name", "sourceId", "typeGuid",
//                              "axes": [ {"id", "name"} ], "buttons": [ {"id", "name"} ] } ],
//     "maps": [ { "player": "Player0", "controller": "Keyboard" | "Mouse" | "Joystick" | "Custom",
//                 "customController": "TouchControls" (Custom maps only),
//                 "category": "Default", "layout": "Default",
//                 "bindings": [ ... ] } ]
//   }
//
// A binding names its "action" (name or identifier) and one source:
//   keyboard:  "key": "Space"                       or "positive": "D", "negative": "A"
//   mouse:     "button": 0..2 | "Left" | "Right" | "Middle"     or "axis": "X" | "Y" | "Wheel"
//   joystick:  "button": "South" ... (or a positive/negative pair)  or "axis": "LeftStickX" ...
//   custom:    "button": element name or id (or a pair)             or "axis": element name or id
// Digital sources take an optional "sign": "positive" | "negative". Axes take optional
// "scale" (default 1; a number other than 0 from -100 to 100), "invert" (default false) and "range": "full" | "positive" | "negative"
// (a half of the axis, read as 0..1, so a stick pushed down can press a button).
//
// The file is read with the engine's JSON reader, so it may hold comments. Loading reports
// every problem with file:line:column and the entry it is in. At start-up the content check
// (CheckInputMapFile, registered with engine::ContentChecks) refuses the file on any problem,
// so a shipped map is always clean. Loading later (a reload, a test) is forgiving: a damaged
// entry is skipped and the rest still loads; a file that cannot be read or parsed loads
// nothing, and the configuration in use stays as it was.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "packages/inputmap/Controller.h"

namespace inputmap {

enum class BindingSource { Key, MouseButton, MouseAxis, GamepadButton, GamepadAxis, CustomButton, CustomAxis };
enum class MouseAxis { X, Y, Wheel };
enum class AxisRange { Full, Positive, Negative };

struct Binding {
    int action = -1;
    BindingSource source = BindingSource::Key;
    // engine::Key, mouse button index, MouseAxis, engine::GamepadButton, engine::GamepadAxis or
    // custom element id, by source.
    int element = 0;
    float sign = 1.0f;  // digital sources: what a press contributes
    float scale = 1.0f;
    bool invert = false;
    AxisRange range = AxisRange::Full;
};

struct ControllerMap {
    int player = 0;
    ControllerType controller = ControllerType::Keyboard;
    std::string customController;  // Custom maps: the definition's name
    int category = 0;
    int layout = 0;
    std::vector<Binding> bindings;
};

struct InputMapConfig {
    static constexpr float DEFAULT_DEAD_ZONE = 0.2f;
    // Largest axis scale a binding may have (either sign). The shipped mouse look uses 0.1.
    static constexpr double MAX_AXIS_SCALE = 100.0;

    float stickDeadZone = DEFAULT_DEAD_ZONE;
    float triggerDeadZone = DEFAULT_DEAD_ZONE;
    std::vector<CustomControllerDefinition> customControllers;
    std::vector<ControllerMap> maps;
};

struct LoadProblem {
    std::string message;      // "input.json:40:38: maps[2].bindings[4] (Jump): unknown key \"Spcae\""
    std::string consequence;  // what a forgiving load did about it: "binding skipped", "ignored", ...
    std::string Describe() const;  // the message, then the consequence
};

struct LoadReport {
    bool loaded = false;  // false: nothing was taken from the file
    std::vector<LoadProblem> problems;

    bool Clean() const { return loaded && problems.empty(); }
};

// Parses `text`; `sourceName` (usually the file's content path) starts every message. `out` is
// replaced only when the report says loaded. Nothing is logged: see LogProblems.
LoadReport ParseInputMapConfig(std::string_view text, std::string_view sourceName, InputMapConfig& out);
// `sourceName` empty: messages start with the path.
LoadReport LoadInputMapConfigFile(const std::string& path, InputMapConfig& out, std::string_view sourceName = {});
// The start-up check: false on any problem, with the first one in `error` ("input.json:12:9: ...").
bool CheckInputMapFile(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
void LogProblems(const LoadReport& report);

}  // namespace inputmap
