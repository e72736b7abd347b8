/*
 * Converts between Key values and their names through one table indexed by the enum value.
 */
#include "engine/input/Key.h"

#include <array>

#include "engine/core/AsciiText.h"

namespace engine {
namespace {

// Must list the names in the order of the Key enum. Too many entries fail to compile, but too few
// leave empty names at the end and a swapped pair goes unnoticed.
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "Return", "Space", "Tab", "Backspace",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "PageUp", "PageDown", "Home", "End", "Insert", "Delete",
};

}  // namespace

// A value outside the enum gives an empty view instead of reading past the table.
std::string_view KeyName(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < KEY_COUNT ? KEY_NAMES[index] : std::string_view{};
}

// Scans the table from the start, and the matching index is the key's value.
std::optional<Key> ParseKey(std::string_view name) {
    for (size_t i = 0; i < KEY_COUNT; ++i) {
        if (EqualsIgnoringAsciiCase(KEY_NAMES[i], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
