#include "packages/localization/RtlFixer.h"

#include <fribidi.h>

#include <climits>
#include <type_traits>

namespace localization {

static_assert(std::is_same_v<FriBidiChar, uint32_t>);
static_assert(std::is_same_v<FriBidiCharType, uint32_t>);
static_assert(std::is_same_v<FriBidiBracketType, uint32_t>);
static_assert(std::is_same_v<FriBidiLevel, int8_t>);
static_assert(std::is_same_v<FriBidiArabicProp, uint8_t>);
static_assert(std::is_same_v<FriBidiStrIndex, int>);

namespace {

constexpr uint32_t REPLACEMENT_CHAR = 0xFFFD;

// Decodes one codepoint at text[pos] and advances pos. A broken sequence yields U+FFFD
// and consumes its longest valid-looking prefix (at least one byte), which is the
// replacement Unicode recommends, so one damaged character gives one U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& pos, bool& valid) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    uint32_t cp = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        ++pos;
        valid = false;
        return REPLACEMENT_CHAR;
    }
    size_t next = pos + 1;
    for (int i = 1; i < length; ++i, ++next) {
        if (next >= text.size()) {
            pos = next;
            valid = false;
            return REPLACEMENT_CHAR;
        }
        const unsigned char c = byte(next);
        if (c < low || c > high) {
            pos = next;
            valid = false;
            return REPLACEMENT_CHAR;
        }
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
    }
    pos = next;
    return cp;
}

// Writes cp at dest (room for 4 bytes) and returns the end. Lines are encoded into a
// buffer sized for the worst case first, which keeps this off the string's growth path.
char* EncodeUtf8(char* dest, uint32_t cp) {
    if (cp < 0x80) {
        *dest++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *dest++ = static_cast<char>(0xC0 | (cp >> 6));
        *dest++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *dest++ = static_cast<char>(0xE0 | (cp >> 12));
        *dest++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *dest++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *dest++ = static_cast<char>(0xF0 | (cp >> 18));
        *dest++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *dest++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *dest++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return dest;
}

// Appends the codepoints for which keep(index) holds.
template <typename Keep>
void AppendUtf8(std::string& out, const std::vector<uint32_t>& chars, Keep keep) {
    const size_t start = out.size();
    out.resize(start + chars.size() * 4);
    char* dest = out.data() + start;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (keep(i)) dest = EncodeUtf8(dest, chars[i]);
    }
    out.resize(static_cast<size_t>(dest - out.data()));
}

void AppendUtf8(std::string& out, const std::vector<uint32_t>& chars) {
    AppendUtf8(out, chars, [](size_t) { return true; });
}

bool InArabicBlocks(uint32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
           (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFE);
}

// Only real letters decide that a line is Arabic: a stray Arabic-Indic digit or a lone
// diacritic in an English line must not flip it around.
bool IsArabicLetter(uint32_t cp) {
    return InArabicBlocks(cp) && fribidi_get_bidi_type(cp) == FRIBIDI_TYPE_AL;
}

// Harakat, superscript alef and the Quranic annotation marks. Only the combining ones
// in U+06D6..U+06ED go: that range also holds spacing signs (end of ayah, rub el hizb,
// small waw/yeh, sajdah) that are text, not vowels.
bool IsTashkeel(uint32_t cp) {
    const bool inRange = (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 || (cp >= 0x06D6 && cp <= 0x06ED);
    return inRange && fribidi_get_bidi_type(cp) == FRIBIDI_TYPE_NSM;
}

// Invisible controls that only steer direction or joining. Once the line is shaped and
// reordered they have no job left, and a renderer without shaping would draw them as
// boxes. ZWNBSP is also the filler FriBiDi leaves where a lam-alef ligature swallowed
// the second letter.
bool IsSpentControl(uint32_t cp) {
    return cp == 0x061C || (cp >= 0x200C && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == FRIBIDI_CHAR_FILL;
}

}  // namespace

std::string RtlFixer::Fix(std::string_view utf8Text, bool showTashkeel, bool useHinduNumbers) {
    RtlFixer fixer;
    return std::string(fixer.FixInto(utf8Text, showTashkeel, useHinduNumbers));
}

std::string_view RtlFixer::FixInto(std::string_view utf8Text, bool showTashkeel, bool useHinduNumbers) {
    _out.clear();
    size_t start = 0;
    while (start <= utf8Text.size()) {
        size_t end = start;
        while (end < utf8Text.size() && utf8Text[end] != '\n' && utf8Text[end] != '\r') ++end;
        if (end == utf8Text.size()) {
            FixLine(utf8Text.substr(start), showTashkeel, useHinduNumbers);
            break;
        }
        FixLine(utf8Text.substr(start, end - start), showTashkeel, useHinduNumbers);
        size_t breakLength = (utf8Text[end] == '\r' && end + 1 < utf8Text.size() && utf8Text[end + 1] == '\n') ? 2 : 1;
        _out.append(utf8Text.substr(end, breakLength));
        start = end + breakLength;
    }
    return _out;
}

void RtlFixer::FixLine(std::string_view line, bool showTashkeel, bool useHinduNumbers) {
    _chars.clear();
    bool valid = true;
    bool hasArabic = false;
    for (size_t pos = 0; pos < line.size();) {
        const uint32_t cp = DecodeUtf8(line, pos, valid);
        hasArabic = hasArabic || IsArabicLetter(cp);
        if (!showTashkeel && IsTashkeel(cp)) continue;
        _chars.push_back(cp);
    }

    if (!hasArabic || _chars.size() > static_cast<size_t>(INT_MAX)) {
        if (valid) {
            _out.append(line);
        } else {
            // Re-decode: the tashkeel filter above must not touch a line we pass through.
            _chars.clear();
            bool ignored = true;
            for (size_t pos = 0; pos < line.size();) _chars.push_back(DecodeUtf8(line, pos, ignored));
            AppendUtf8(_out, _chars);
        }
        return;
    }

    if (useHinduNumbers) {
        for (uint32_t& cp : _chars) {
            if (cp >= '0' && cp <= '9') cp = 0x0660 + (cp - '0');
        }
    }

    const FriBidiStrIndex length = static_cast<FriBidiStrIndex>(_chars.size());
    _bidiTypes.resize(_chars.size());
    _bracketTypes.resize(_chars.size());
    _levels.resize(_chars.size());
    _joining.resize(_chars.size());

    fribidi_get_bidi_types(_chars.data(), length, _bidiTypes.data());
    fribidi_get_bracket_types(_chars.data(), length, _bidiTypes.data(), _bracketTypes.data());
    // A line that holds Arabic reads right to left even when it opens with a Latin word
    // or a number, which is how our translators write UI strings.
    FriBidiParType baseDirection = FRIBIDI_PAR_RTL;
    const FriBidiLevel maxLevel = fribidi_get_par_embedding_levels_ex(
        _bidiTypes.data(), _bracketTypes.data(), length, &baseDirection, _levels.data());
    if (maxLevel == 0) {
        // FriBiDi only fails when it runs out of memory; showing the logical text beats
        // showing nothing.
        AppendUtf8(_out, _chars);
        return;
    }

    fribidi_get_joining_types(_chars.data(), length, _joining.data());
    fribidi_join_arabic(_bidiTypes.data(), length, _levels.data(), _joining.data());
    fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA,
                  _levels.data(), length, _joining.data(), _chars.data());

    // REORDER_NSM keeps each diacritic right after its letter in visual order, where a
    // zero-advance mark glyph drawn left to right lands on the letter it belongs to.
    // Should it fail (out of memory), the shaped line stays in logical order.
    [[maybe_unused]] const FriBidiLevel reordered =
        fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, _bidiTypes.data(), length, 0, baseDirection,
                             _levels.data(), _chars.data(), nullptr);
    AppendUtf8(_out, _chars, [this](size_t i) { return !IsSpentControl(_chars[i]); });
}

}  // namespace localization
