/*
 * Combines pairs of hexadecimal digits into colour channels, with alpha fixed at 1.
 */
#include "game/environment/ColorConverter.h"

namespace game {

int ColorConverter::HexToInt(char hexChar) {
    if (hexChar >= '0' && hexChar <= '9') return hexChar - '0';
    if (hexChar >= 'A' && hexChar <= 'F') return hexChar - 'A' + 10;
    return -1;
}

engine::Color ColorConverter::HexToColor(std::string_view color) {
    auto digit = [&](size_t i) { return i < color.size() ? HexToInt(color[i]) : -1; };
    // "CE" gives 16 * 12 + 14 = 206, about 0.81; a missing pair gives -17 / 255.
    auto channel = [&](size_t i) { return static_cast<float>(16 * digit(i) + digit(i + 1)) / 255.0f; };
    return engine::Color(channel(0), channel(2), channel(4), 1.0f);
}

}  // namespace game
