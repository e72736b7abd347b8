#pragma once
// Letter case for the names people type into content and markup (colour names, tag names, key
// names, language names). Only ASCII letters fold: the names are ASCII, and the locale's own
// rules (a Turkish dotless i) must not decide whether a file loads.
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

}  // namespace engine
