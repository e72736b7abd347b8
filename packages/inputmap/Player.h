#pragma once
// A player's actions, as the manager evaluates them once per frame from the devices the player
// uses. Every action reads both ways: as an axis (a value, -1..1 for keys, buttons and sticks;
// mouse axes are unbounded) and as a button, held while the axis is at least BUTTON_THRESHOLD
// away from rest. A key or button pressed and released within one frame reads as pressed and
// released that frame, so a quick tap is never lost.
//
// An identifier that names no action (such as -1) reads as released and 0, silently: designers
// leave action fields at -1 on purpose. A name that matches no action is reported once.
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packages/inputmap/Actions.h"

namespace inputmap {

class Joystick;

class Player {
public:
    static constexpr float BUTTON_THRESHOLD = 0.5f;

    Player(int id, std::string name);

    int Id() const { return _id; }
    const std::string& Name() const { return _name; }

    bool GetButton(int actionId) const;
    bool GetButtonDown(int actionId) const;
    bool GetButtonUp(int actionId) const;
    float GetAxis(int actionId) const;

    bool GetButton(std::string_view actionName) const;
    bool GetButtonDown(std::string_view actionName) const;
    bool GetButtonUp(std::string_view actionName) const;
    float GetAxis(std::string_view actionName) const;

    // The pads this player reads, valid until the manager's next Update().
    const std::vector<Joystick*>& Joysticks() const { return _joysticks; }

    // What one frame's devices say about one action; the manager fills these.
    struct Sample {
        float value = 0.0f;
        bool tapped = false;  // a bound key or button went down and up within the frame
    };
    // Moves every action on by one frame. `samples` is indexed by action id (ACTION_ID_LIMIT long).
    void ApplyFrame(std::span<const Sample> samples);
    void SetJoysticks(std::vector<Joystick*> joysticks) { _joysticks = std::move(joysticks); }

private:
    struct ActionState {
        float value = 0.0f;
        bool held = false;
        bool down = false;
        bool up = false;
    };

    const ActionState* State(int actionId) const;
    int IdForName(std::string_view actionName) const;

    int _id;
    std::string _name;
    std::vector<ActionState> _states;
    std::vector<Joystick*> _joysticks;
    mutable std::set<std::string, std::less<>> _reportedNames;
};

}  // namespace inputmap
