#pragma once
// A keyboard key as the designers pick it for a prop or a showcase ("E", "F1", "LeftShift"), or
// none at all. A prop whose key is none never reacts to the keyboard, which is what a scene that
// leaves the key out expects (a door nobody gave a key stays shut to key presses).
//
// Content writes a key by its engine name or as "None"; see KeyCodeField.h.
#include "engine/input/Key.h"

namespace game {

struct KeyCode {
    static constexpr int NONE = -1;

    // The engine key's number, or NONE.
    int code = NONE;

    constexpr KeyCode() = default;
    constexpr KeyCode(engine::Key key) : code(static_cast<int>(key)) {}

    constexpr bool IsNone() const { return code < 0 || code >= static_cast<int>(engine::KEY_COUNT); }
    constexpr engine::Key Key() const { return static_cast<engine::Key>(code); }

    // This frame's keyboard state; always false for none.
    bool Held() const;
    bool Pressed() const;
    bool Released() const;

    constexpr bool operator==(const KeyCode& other) const {
        return (IsNone() && other.IsNone()) || code == other.code;
    }
};

}  // namespace game
