/*
 * Turns colours, vectors, rotations, lists and plain values into text and back, keeping no state
 * between calls. Numbers are written through JoinNumbers, which appends each one with
 * std::to_chars; texts of several numbers are read through ReadFloats, which cuts at a separator
 * and hands the pieces to TryGetFloat. Neither std::to_chars nor std::from_chars looks at the
 * locale. A parser fills local variables first and builds its result only after the last piece is
 * read, so a half-read text gives the default and not a mixture.
 */
#include "game/localization/ConversionManager.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

const engine::Color PARSE_FAILED_COLOR = engine::Color::White();

// Narrows the view without copying, so the result lives only as long as the caller's text. Only
// spaces and tabs are dropped: a line break stays and makes a number fail to parse.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendHexByte(std::string& out, uint8_t byte) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // High half first and always two digits: 10 is written "0A", which keeps every channel at a
    // fixed position in the hex text.
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 0x0F];
}

// Shortest text that reads back as the same float ("0.5", "1", "0.33333334").
void AppendShortest(std::string& out, float value) {
    // The shortest form of a float, exponent included, stays well under 32 characters. If the
    // conversion failed, the append below would add an empty range.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

void AppendFixed(std::string& out, float value, int decimals) {
    // The widest use here asks for five decimals: a sign, 39 digits, the point and 5 decimals make
    // 46 characters.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    // Only a value too long for the buffer fails (|v| near FLT_MAX has 39 digits: it fits).
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// Negative, so it cannot be mistaken for a real number of decimals; 0 is a valid one.
constexpr int SHORTEST = -1;

// The numbers with `separator` between them, each to `decimals` places (SHORTEST: the shortest
// text that reads back as the same float), the whole inside `open` and `close`.
std::string JoinNumbers(std::initializer_list<float> values, std::string_view separator, int decimals, std::string_view open = {},
                        std::string_view close = {}) {
    std::string out(open);
    bool first = true;
    for (const float value : values) {
        if (!first) out += separator;
        first = false;
        if (decimals == SHORTEST) {
            AppendShortest(out, value);
        } else {
            AppendFixed(out, value, decimals);
        }
    }
    out += close;
    return out;
}

// Splits `value` at `separator` into at most `count` leading pieces and reads each as a float.
// False when there are fewer pieces or one of them is not a number.
bool ReadFloats(std::string_view value, std::string_view separator, float* out, size_t count) {
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        // This test also keeps substr from throwing. In "1,2" with three pieces wanted, the second
        // piece ends at 3 and start becomes 4, past the size of 3, so the read fails. In "1,2,"
        // start equals the size, and the empty third piece is refused by TryGetFloat.
        if (start > value.size()) return false;
        size_t end = value.find(separator, start);
        if (end == std::string_view::npos) end = value.size();
        // A failure at a later piece leaves the earlier ones already written to `out`, so callers
        // drop the whole array when this returns false.
        if (!ConversionManager::TryGetFloat(value.substr(start, end - start), out[i])) return false;
        start = end + separator.size();
    }
    return true;
}

// Drops the brackets around a vector's text when it has them.
std::string_view Unbracket(std::string_view value) {
    value = TrimSpaces(value);
    // Only a matching pair is dropped. "(1, 2" keeps its bracket, its first piece "(1" is not a
    // number, and the vector parsers then give zero.
    if (value.size() >= 2 && ((value.front() == '(' && value.back() == ')') || (value.front() == '[' && value.back() == ']'))) {
        value.remove_prefix(1);
        value.remove_suffix(1);
    }
    return value;
}

}  // namespace

// ---- colours ----

std::string ConversionManager::ColorToHex(const engine::Color32& color) {
    std::string out;
    ColorToHex(color, out);
    return out;
}

void ConversionManager::ColorToHex(const engine::Color32& color, std::string& out) {
    out.clear();
    AppendHexByte(out, color.r);
    AppendHexByte(out, color.g);
    AppendHexByte(out, color.b);
}

engine::Color32 ConversionManager::ToColor32(const engine::Color& color) {
    const auto byte = [](float v) -> uint8_t {
        // Both bounds are settled before the cast, because converting a floating-point value
        // outside the range of uint8_t is undefined behaviour.
        if (!(v > 0.0f)) return 0;  // also NaN
        if (v >= 1.0f) return 255;
        // nearbyint rounds in the default mode: to nearest, ties to even.
        return static_cast<uint8_t>(std::nearbyint(static_cast<double>(v) * 255.0));
    };
    return engine::Color32(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

engine::Color ConversionManager::HexToColor(std::string_view hex) {
    hex = TrimSpaces(hex);
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // Only a minimum length is required: characters after the sixth are ignored, so "FF8000" and
    // "FF800040" give the same colour, red 1, green 128 / 255 and blue 0, with alpha 1.
    if (hex.size() < 6) return PARSE_FAILED_COLOR;
    uint8_t channels[3];
    for (size_t i = 0; i < 3; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        // HexDigit reports a bad character as -1, which has to be caught before the two digits are
        // combined.
        if (high < 0 || low < 0) return PARSE_FAILED_COLOR;
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return engine::Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, 1.0f);
}

std::string ConversionManager::GetColor(const engine::Color& value) {
    return JoinNumbers({value.r, value.g, value.b, value.a}, ", ", SHORTEST);
}

engine::Color ConversionManager::GetColor(std::string_view value) {
    // ", " is tried before "," at each position, so both forms split alike; with the pieces
    // trimmed, splitting at "," alone gives the same pieces.
    float c[4];
    if (!ReadFloats(value, ",", c, 4)) return PARSE_FAILED_COLOR;
    return engine::Color(c[0], c[1], c[2], c[3]);
}

// Channels are divided but not clamped: 255 gives 1 and 510 gives 2.
engine::Color ConversionManager::GetColor(const engine::Vector3& channels) {
    return engine::Color(channels.x / 255.0f, channels.y / 255.0f, channels.z / 255.0f, 1.0f);
}

// Two decimals lose precision: a channel of 0.333 is written "0.33" and StringToColor reads back
// 0.33. GetColor writes the exact form.
std::string ConversionManager::ColorToString(const engine::Color& color) {
    return JoinNumbers({color.r, color.g, color.b, color.a}, "_", 2);
}

engine::Color ConversionManager::StringToColor(std::string_view colorString) {
    float c[4];
    if (!ReadFloats(colorString, "_", c, 4)) return PARSE_FAILED_COLOR;
    return engine::Color(c[0], c[1], c[2], c[3]);
}

// ---- vectors, rotations, transforms ----

std::string ConversionManager::GetVector2(const engine::Vector2& value) {
    return JoinNumbers({value.x, value.y}, ", ", 2, "(", ")");
}

std::string ConversionManager::GetVector3(const engine::Vector3& value) {
    return JoinNumbers({value.x, value.y, value.z}, ", ", 2, "(", ")");
}

engine::Vector2 ConversionManager::GetVector2(std::string_view value) {
    float v[2];
    // The writer puts ", " between numbers while the split is at "," alone; the blank left in
    // front of a piece is trimmed by TryGetFloat. Pieces after the second are ignored, so "(1, 2,
    // 3)" gives (1, 2).
    if (!ReadFloats(Unbracket(value), ",", v, 2)) return engine::Vector2();
    return engine::Vector2(v[0], v[1]);
}

engine::Vector3 ConversionManager::GetVector3(std::string_view value) {
    float v[3];
    if (!ReadFloats(Unbracket(value), ",", v, 3)) return engine::Vector3();
    return engine::Vector3(v[0], v[1], v[2]);
}

std::string ConversionManager::GetRotation(const engine::Quaternion& rotation) {
    return JoinNumbers({rotation.x, rotation.y, rotation.z, rotation.w}, ", ", 5, "(", ")");
}

std::string ConversionManager::GetTransform(const engine::Transform& transform) { return transform.Object().Name() + " (Transform)"; }

std::string ConversionManager::GetComponent(const engine::Component& component) {
    const engine::TypeInfo* type = component.Type();
    // A component without type information is shown as "Component".
    return component.Object().Name() + " (" + (type ? type->name : std::string("Component")) + ")";
}

// ---- lists ----

std::vector<std::string> ConversionManager::GetList(std::string_view value, char divider) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = value.find(divider, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(value.substr(start));
            return pieces;
        }
        pieces.emplace_back(value.substr(start, end - start));
        // start can reach value.size() but not pass it, so substr stays valid. In "a,b," the last
        // divider is at 3, start becomes 4, and the final piece is the empty text after it.
        start = end + 1;
    }
}

// Joining what GetList returned gives the original text. The other direction is narrower: an empty
// list becomes "", which GetList reads as one empty piece, and a piece holding the divider comes
// back split.
std::string ConversionManager::ListToString(const std::vector<std::string>& pieces, char divider) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += divider;
        out += pieces[i];
    }
    return out;
}

// ---- plain values ----

bool ConversionManager::GetBool(std::string_view value) { return SameIgnoringCase(TrimSpaces(value), "true"); }

int ConversionManager::GetInt(std::string_view value) {
    value = TrimSpaces(value);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed here.
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    int out = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    // The whole text has to be consumed: "12px" and "3.7" both give 0, as does a number too large
    // for int, which is reported through ec.
    if (ec != std::errc() || end != value.data() + value.size() || value.empty()) return 0;
    return out;
}

// A text that says 0 and one that fails to parse look the same here; TryGetFloat tells them apart.
float ConversionManager::GetFloat(std::string_view value) {
    float out = 0.0f;
    return TryGetFloat(value, out) ? out : 0.0f;
}

bool ConversionManager::TryGetFloat(std::string_view value, float& out) {
    value = TrimSpaces(value);
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty()) return false;
    // Parsed into a local so that `out` keeps its value on failure. std::from_chars also accepts
    // "inf" and "nan", hence the finite test.
    float parsed = 0.0f;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(parsed)) return false;
    out = parsed;
    return true;
}

bool ConversionManager::SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, independent of the locale; other bytes must match exactly.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace game
