#pragma once
// UTF-8 for every layer: content files, preferences, translations, rich text and the glyph
// layout all read text through these, so one damaged string shows and fails the same way
// everywhere.
//
// Bytes from files and translators are never trusted. A sequence is well formed only in its
// shortest form, outside the UTF-16 surrogates and at most U+10FFFF. Anything else decodes to
// U+FFFD, one per maximal ill-formed subpart (the replacement Unicode recommends), and nothing
// is ever read past the end of the view.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

struct Utf8Step {
    char32_t codepoint;  // REPLACEMENT_CHARACTER when !valid
    size_t length;       // bytes consumed, at least 1
    bool valid;
};

// Decodes the sequence that starts at bytes[at] (at < bytes.size()). On a broken sequence the
// byte that breaks it is not consumed: it may start the next one. Inline because the JSON reader
// and the right-to-left fixer call it once per character.
constexpr Utf8Step DecodeUtf8At(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1, true};

    size_t length = 0;
    // The allowed range of the second byte depends on the lead byte; that is what rules out
    // overlong forms, surrogates and values past U+10FFFF without decoding them first.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Stray continuation byte, C0/C1 or F5..FF: never part of a valid sequence.
        return {REPLACEMENT_CHARACTER, 1, false};
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) return {REPLACEMENT_CHARACTER, i, false};
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (byte < low || byte > high) return {REPLACEMENT_CHARACTER, i, false};
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, length, true};
}

// Whether `test` holds for a codepoint of `bytes` (ill-formed sequences as U+FFFD), found without
// decoding a copy: cheap enough to ask of every label every frame.
template <typename Test>
constexpr bool AnyCodepoint(std::string_view bytes, Test test) {
    for (size_t at = 0; at < bytes.size();) {
        const Utf8Step step = DecodeUtf8At(bytes, at);
        if (test(step.codepoint)) return true;
        at += step.length;
    }
    return false;
}

// Replaces the contents of `out` with the codepoints of `bytes`. False when any sequence had to
// be replaced.
bool DecodeUtf8(std::string_view bytes, std::u32string& out);

// Surrogates and values above U+10FFFF are not characters; they are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view codepoints);

// Appends `bytes` to `out`, well-formed sequences unchanged and ill-formed ones as U+FFFD.
// False when anything was replaced.
bool AppendValidUtf8(std::string& out, std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

}  // namespace engine
