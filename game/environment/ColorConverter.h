#pragma once
// Colours from six hexadecimal digits ("CED3DB": red, green, blue), as the built-in themes are
// written. Only "0"-"9" and upper-case "A"-"F" are digits; anything else counts as -1, so a
// lower-case or mistyped colour comes out visibly wrong (negative channels) rather than close to
// right. Missing digits of a short text count as -1 as well.
#include <string_view>

#include "engine/math/Color.h"

namespace game {

class ColorConverter {
public:
    static int HexToInt(char hexChar);
    static engine::Color HexToColor(std::string_view color);
};

}  // namespace game
