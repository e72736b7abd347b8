#pragma once
// ASCII helpers for what people type into content, markup and preference files: names compared
// without regard to case (colour, tag, key and language names) and hex digits. Only ASCII
// letters fold: the names are ASCII, and the locale's own rules (a Turkish dotless i) must not
// decide whether a file loads.
#include <cstddef>
#include <string_view>

namespace engine {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// 0..15 for a hex digit in either case, -1 for any other character.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace engine
