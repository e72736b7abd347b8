/*
 * Turns the options record into its stored line and back. Serialize appends the fields in three
 * runs, first integers, then floats, then booleans; DeSerialize splits the line and reads it in
 * the same runs, with a small Append and Read helper for each kind. The field order is written out
 * in Serialize, in FIELD_NAMES and in the pointer arrays of DeSerialize, and these have to agree.
 */
#include "game/settings/GameSettings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "game/localization/ConversionManager.h"

namespace game {
namespace {

// Seven significant digits give back every value the sliders produce, and keep lines short.
constexpr int FLOAT_DIGITS = 7;

// Cuts only blanks and tabs. The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

void AppendInt(std::string& out, int32_t value) { out += std::to_string(value); }

void AppendFloat(std::string& out, float value) {
    std::array<char, 32> buffer{};
    // to_chars never consults the locale: the point is the same on every device.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, FLOAT_DIGITS);
    out.append(buffer.data(), ec == std::errc() ? end : buffer.data());
}

void AppendBool(std::string& out, bool value) { out += value ? "True" : "False"; }

bool ReadInt(std::string_view piece, int32_t& out) {
    piece = Trim(piece);
    // from_chars accepts a minus sign but no plus, so a leading plus is taken off by hand.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return false;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece has to be used up: "12" passes, "12px" and "1.5" stop early, and a number
    // beyond 32 bits sets `ec`. `out` is untouched on failure.
    if (ec != std::errc() || end != piece.data() + piece.size()) return false;
    out = value;
    return true;
}

// A point or a comma as the decimal separator: lines written where the system wrote "0,5" read
// the same as "0.5". A piece with both is not a number we ever wrote.
bool ReadFloat(std::string_view piece, float& out) {
    std::string text(Trim(piece));
    const size_t comma = text.find(',');
    if (comma != std::string::npos) {
        // "0,5" goes on as "0.5", while "1,2,3" and "1,000.5" are refused.
        if (text.find(',', comma + 1) != std::string::npos || text.find('.') != std::string::npos) return false;
        text[comma] = '.';
    }
    return ConversionManager::TryGetFloat(text, out);
}

bool ReadBool(std::string_view piece, bool& out) {
    piece = Trim(piece);
    // Only the piece is lowered, so `word` has to be given in lower case: "TRUE" is accepted, "1"
    // and "yes" match neither word.
    auto is = [&](std::string_view word) {
        if (piece.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            const char c = piece[i];
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != word[i]) return false;
        }
        return true;
    };
    if (is("true")) {
        out = true;
        return true;
    }
    if (is("false")) {
        out = false;
        return true;
    }
    return false;
}

// Used for error messages; entry i has to name the field that piece i fills.
const char* const FIELD_NAMES[GameSettings::FIELD_COUNT] = {
    "resolution", "screenMode", "vSync", "musicVolume", "sfxVolume", "ambientVolume", "cameraSensitivity",
    "invertX", "invertY", "enableHdr", "enablePostProcessing", "enableShadows", "enableFog", "enableHighRes"};

}  // namespace

std::string GameSettings::Serialize() const {
    std::string out;
    // Room for a usual line without growing: the defaults take 50 characters.
    out.reserve(80);
    for (int32_t v : {resolution, screenMode, vSync}) AppendInt(out, v), out += SEPARATOR;
    for (float v : {musicVolume, sfxVolume, ambientVolume, cameraSensitivity}) AppendFloat(out, v), out += SEPARATOR;
    for (bool v : {invertX, invertY, enableHdr, enablePostProcessing, enableShadows, enableFog, enableHighRes}) AppendBool(out, v), out += SEPARATOR;
    out.pop_back();  // no separator after the last value
    return out;
}

bool GameSettings::DeSerialize(std::string_view settings, std::string* error) {
    std::vector<std::string> pieces = ConversionManager::GetList(settings, SEPARATOR);
    // Each failing return goes through here, which puts the record back to its defaults; `error`
    // may be null.
    auto fail = [&](std::string why) {
        *this = GameSettings();
        if (error) *error = std::move(why);
        return false;
    };
    // Checked before any piece is indexed, as the loops below do not test the length again.
    if (pieces.size() < static_cast<size_t>(FIELD_COUNT))
        return fail(std::to_string(pieces.size()) + " of the " + std::to_string(FIELD_COUNT) + " values");

    // Into a copy first: the record changes only once the whole line has been read.
    GameSettings read;
    int32_t* const ints[] = {&read.resolution, &read.screenMode, &read.vSync};
    float* const floats[] = {&read.musicVolume, &read.sfxVolume, &read.ambientVolume, &read.cameraSensitivity};
    bool* const bools[] = {&read.invertX, &read.invertY, &read.enableHdr, &read.enablePostProcessing,
                           &read.enableShadows, &read.enableFog, &read.enableHighRes};
    size_t i = 0;
    auto bad = [&](const char* kind) {
        // `i` moves on only after a successful read, so it still points at the failing piece,
        // counted from zero: "loud" as the fourth piece is reported as value 3 (musicVolume).
        return fail("value " + std::to_string(i) + " (" + FIELD_NAMES[i] + ") \"" + pieces[i] + "\" is not " + kind);
    };
    for (int32_t* field : ints) {
        if (!ReadInt(pieces[i], *field)) return bad("a whole number");
        ++i;
    }
    for (float* field : floats) {
        if (!ReadFloat(pieces[i], *field)) return bad("a number");
        ++i;
    }
    for (bool* field : bools) {
        if (!ReadBool(pieces[i], *field)) return bad("True or False");
        ++i;
    }
    *this = read;
    return true;
}

}  // namespace game
