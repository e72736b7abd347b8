#pragma once
// Keyboard keys by their position on a standard layout (not by the character they type), so a
// binding to W stays under the same finger whatever the keyboard's language.
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, Space, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    PageUp, PageDown, Home, End, Insert, Delete,
};

inline constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Delete) + 1;

// "A", "Alpha1", "Keypad3", "F7", "Escape", "LeftShift", "UpArrow", ...
std::string_view KeyName(Key key);
// The inverse of KeyName, ignoring letter case; empty for a name no key has.
std::optional<Key> ParseKey(std::string_view name);

}  // namespace engine
