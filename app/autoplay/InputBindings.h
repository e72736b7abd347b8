#pragma once
// Which physical key, pad button or pad axis the bot uses for an input action, read from the
// game's own input maps (content/input.json) rather than known by heart: rebinding a control
// in the content moves the bot's hands with it, as it would a player reading the controls page.
//
// For each action the first binding of its kind wins, in the file's order, like a player who
// takes the first key the controls page lists.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "packages/inputmap/InputMapConfig.h"

namespace autoplay {

// A pad control: a button, or one direction of an axis (a trigger, or half a stick).
struct PadControl {
    bool isAxis = false;
    engine::GamepadButton button = engine::GamepadButton::South;
    engine::GamepadAxis axis = engine::GamepadAxis::LeftStickX;
    float sign = 1.0f;  // which way the axis is pushed to mean "on"
};

class InputBindings {
public:
    // Reads the maps; false with the reason when the file does not load.
    bool Load(const std::filesystem::path& contentDir, std::string& error);
    // Tests build the bindings from a parsed configuration.
    void Set(inputmap::InputMapConfig config) { _config = std::move(config); }

    // A key that presses the action (its positive side for an axis, unless `negative`).
    std::optional<engine::Key> Key(int action, bool negative = false) const;
    // The mouse button that presses the action.
    std::optional<int> MouseButton(int action) const;
    // A pad button, or an axis pushed one way, that presses the action.
    std::optional<PadControl> Pad(int action, bool negative = false) const;
    // The pad axis that drives an analogue action (a stick for movement and look), with its sign.
    std::optional<PadControl> PadAxis(int action) const;
    // The touch controller's element for an action ("Fire", "Aim", "Jump", ...), by id.
    std::optional<int> TouchElement(int action) const;

    float StickDeadZone() const { return _config.stickDeadZone; }
    float TriggerDeadZone() const { return _config.triggerDeadZone; }

private:
    const inputmap::ControllerMap* Map(inputmap::ControllerType type) const;

    inputmap::InputMapConfig _config;
};

}  // namespace autoplay
