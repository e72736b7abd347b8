/*
 * Converts colours to and from text. A leading '#' is parsed as hex and other text is looked up in
 * a fixed name table; the output colour is written only once the whole text has been accepted.
 * Formatting first turns the floats into a Color32, so clamping and rounding are settled before a
 * digit is produced.
 */
#include "engine/math/Color.h"

#include <array>

#include "engine/core/AsciiText.h"

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;  // lower case
    Color color;
};

// The one list of colour names: content fields, textures and rich-text tags all read colours
// through ParseHtmlColor, so a name a designer may write in one place works in every other.
constexpr std::array<NamedColor, 13> NAMED_COLORS{{
    {"red", Color::Red()},
    {"green", Color::Green()},
    {"blue", Color::Blue()},
    {"white", Color::White()},
    {"black", Color::Black()},
    {"yellow", Color::Yellow()},
    {"cyan", Color::Cyan()},
    {"magenta", Color::Magenta()},
    {"gray", Color::Gray()},
    {"grey", Color::Gray()},
    {"orange", Color(1.0f, 0.5f, 0.0f)},
    {"purple", Color(0.5f, 0.0f, 0.5f)},
    {"clear", Color::Clear()},
}};

std::string ToHex(const Color& color, bool withAlpha) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // The rounding here decides the digits: a channel of 0.5 becomes 127.5 + 0.5 = 128, written as
    // "80".
    const Color32 c(color);
    const uint8_t channels[4] = {c.r, c.g, c.b, c.a};
    std::string out;
    const int count = withAlpha ? 4 : 3;
    out.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        out += DIGITS[channels[i] >> 4];
        out += DIGITS[channels[i] & 0xF];
    }
    return out;
}

}  // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        const std::string_view hex = text.substr(1);
        // Both accepted lengths are even, which keeps hex[i + 1] in range in the loop below.
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" fills 255, 128, 0
        // and leaves the fourth byte alone.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigitValue(hex[i]), lo = HexDigitValue(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    for (const NamedColor& named : NAMED_COLORS) {
        if (EqualsIgnoringAsciiCase(text, named.name)) {
            out = named.color;
            return true;
        }
    }
    return false;
}

std::string ToHtmlRGB(const Color& color) { return ToHex(color, false); }
std::string ToHtmlRGBA(const Color& color) { return ToHex(color, true); }

}  // namespace engine
