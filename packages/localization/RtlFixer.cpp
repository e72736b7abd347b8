#include "packages/localization/RtlFixer.h"

#include <fribidi.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <numeric>
#include <type_traits>

#include "engine/core/Utf8.h"

namespace localization {

static_assert(std::is_same_v<FriBidiChar, uint32_t>);
static_assert(std::is_same_v<FriBidiCharType, uint32_t>);
static_assert(std::is_same_v<FriBidiBracketType, uint32_t>);
static_assert(std::is_same_v<FriBidiLevel, int8_t>);
static_assert(std::is_same_v<FriBidiArabicProp, uint8_t>);
static_assert(std::is_same_v<FriBidiStrIndex, int>);

namespace {

bool InArabicBlocks(uint32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
           (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFE);
}

// Only real letters decide that a text is Arabic: a stray Arabic-Indic digit or a lone
// diacritic in an English text must not flip it around.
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

// Combining marks of the Arabic blocks: harakat, shadda, sukun, tanwin and the rest.
bool IsArabicMark(uint32_t cp) { return InArabicBlocks(cp) && fribidi_get_bidi_type(cp) == FRIBIDI_TYPE_NSM; }

// The four alefs that make a ligature with a lam before them.
bool JoinsLamInLigature(uint32_t cp) { return cp == 0x0622 || cp == 0x0623 || cp == 0x0625 || cp == 0x0627; }

constexpr uint32_t LAM = 0x0644;

void ToArabicIndicDigits(std::vector<uint32_t>& chars) {
    for (uint32_t& cp : chars) {
        if (cp >= '0' && cp <= '9') cp = 0x0660 + (cp - '0');
    }
}

}  // namespace

std::string RtlFixer::Fix(std::string_view utf8Text, bool showTashkeel, bool useHinduNumbers) {
    RtlFixer fixer;
    return std::string(fixer.FixInto(utf8Text, showTashkeel, useHinduNumbers));
}

std::string_view RtlFixer::FixInto(std::string_view utf8Text, bool showTashkeel, bool useHinduNumbers) {
    _out.clear();
    const bool arabic = engine::AnyCodepoint(utf8Text, IsArabicLetter);
    if (!arabic && !useHinduNumbers) {
        engine::AppendValidUtf8(_out, utf8Text);
        return _out;
    }
    _markup.Split(utf8Text, _text, _textStyles);
    if (!arabic) {
        ToArabicIndicDigits(_text);
        _markup.Join(_text.data(), _textStyles.data(), _text.size(), _out);
        return _out;
    }
    const size_t count = _text.size();
    for (size_t start = 0;;) {
        size_t end = start;
        while (end < count && _text[end] != '\n' && _text[end] != '\r') ++end;
        FixLine(start, end, showTashkeel, useHinduNumbers);
        if (end == count) break;
        const size_t breakLength = (_text[end] == '\r' && end + 1 < count && _text[end + 1] == '\n') ? 2 : 1;
        // A lone CR whose line came out empty (it held only controls or dropped marks) would meet
        // this LF as one CRLF and the text would lose a line, so the LF is written as a CR too.
        if (breakLength == 1 && _text[end] == '\n' && !_out.empty() && _out.back() == '\r') {
            _out += '\r';
        } else {
            for (size_t i = end; i < end + breakLength; ++i) _out += static_cast<char>(_text[i]);
        }
        start = end + breakLength;
    }
    return _out;
}

// A diacritic on the lam sits between lam and alef in the text, and FriBiDi only makes the
// ligature from a lam and an alef that stand side by side. The marks move behind the alef,
// where they follow the ligature glyph once the line is reordered.
void RtlFixer::KeepLamAlefTogether() {
    for (size_t i = 0; i + 1 < _chars.size(); ++i) {
        if (_chars[i] != LAM) continue;
        size_t alef = i + 1;
        while (alef < _chars.size() && IsArabicMark(_chars[alef])) ++alef;
        if (alef == i + 1 || alef == _chars.size() || !JoinsLamInLigature(_chars[alef])) continue;
        std::rotate(_chars.begin() + static_cast<std::ptrdiff_t>(i + 1), _chars.begin() + static_cast<std::ptrdiff_t>(alef),
                    _chars.begin() + static_cast<std::ptrdiff_t>(alef + 1));
        std::rotate(_styles.begin() + static_cast<std::ptrdiff_t>(i + 1), _styles.begin() + static_cast<std::ptrdiff_t>(alef),
                    _styles.begin() + static_cast<std::ptrdiff_t>(alef + 1));
        i = alef;
    }
}

void RtlFixer::FixLine(size_t begin, size_t end, bool showTashkeel, bool useHinduNumbers) {
    _chars.clear();
    _styles.clear();
    for (size_t i = begin; i < end; ++i) {
        if (!showTashkeel && IsTashkeel(_text[i])) continue;
        _chars.push_back(_text[i]);
        _styles.push_back(_textStyles[i]);
    }
    if (_chars.size() > static_cast<size_t>(INT_MAX)) {
        // Beyond what FriBiDi can index; such a line is no UI text, so it stays as it is.
        _markup.Join(_chars.data(), _styles.data(), _chars.size(), _out);
        return;
    }
    KeepLamAlefTogether();
    if (useHinduNumbers) ToArabicIndicDigits(_chars);

    const FriBidiStrIndex length = static_cast<FriBidiStrIndex>(_chars.size());
    _bidiTypes.resize(_chars.size());
    _bracketTypes.resize(_chars.size());
    _levels.resize(_chars.size());
    _joining.resize(_chars.size());
    _map.resize(_chars.size());
    std::iota(_map.begin(), _map.end(), 0);

    fribidi_get_bidi_types(_chars.data(), length, _bidiTypes.data());
    fribidi_get_bracket_types(_chars.data(), length, _bidiTypes.data(), _bracketTypes.data());
    // An Arabic text reads right to left even where a line opens with a Latin word or a
    // number, which is how our translators write UI strings.
    FriBidiParType baseDirection = FRIBIDI_PAR_RTL;
    const FriBidiLevel maxLevel = fribidi_get_par_embedding_levels_ex(
        _bidiTypes.data(), _bracketTypes.data(), length, &baseDirection, _levels.data());
    if (maxLevel == 0) {
        // FriBiDi only fails when it runs out of memory; showing the logical text beats
        // showing nothing.
        _markup.Join(_chars.data(), _styles.data(), _chars.size(), _out);
        return;
    }

    fribidi_get_joining_types(_chars.data(), length, _joining.data());
    fribidi_join_arabic(_bidiTypes.data(), length, _levels.data(), _joining.data());
    fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA,
                  _levels.data(), length, _joining.data(), _chars.data());

    // REORDER_NSM keeps each diacritic right after its letter in visual order, where a
    // zero-advance mark glyph drawn left to right lands on the letter it belongs to.
    // Should it fail (out of memory), the shaped line stays in logical order and so does
    // the map.
    [[maybe_unused]] const FriBidiLevel reordered =
        fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, _bidiTypes.data(), length, 0, baseDirection,
                             _levels.data(), _chars.data(), _map.data());
    _visual.clear();
    _visualStyles.clear();
    for (size_t i = 0; i < _chars.size(); ++i) {
        if (IsSpentControl(_chars[i])) continue;
        _visual.push_back(_chars[i]);
        _visualStyles.push_back(_styles[static_cast<size_t>(_map[i])]);
    }
    _markup.Join(_visual.data(), _visualStyles.data(), _visual.size(), _out);
}

}  // namespace localization
