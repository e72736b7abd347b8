/*
 * Converts between UTF-8 bytes and codepoints, and validates, repairs and counts UTF-8 text.
 * DecodeOne reads one sequence and reports how many bytes it used; every loop over bytes advances
 * by that length, so they all agree on where sequences start and end. Encoding goes through
 * AppendUtf8, which also writes the replacements when text is repaired.
 */
#include "packages/richtext/Utf8.h"

namespace richtext {
namespace {

// The flag is separate from the codepoint because a replacement character properly encoded in the
// input decodes as valid.
struct Step {
    char32_t codepoint;
    size_t length;  // bytes consumed, at least 1
    bool valid;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one sequence starting at `at` (which must be < bytes.size()). The allowed range of
// the second byte depends on the lead byte; that is what rules out overlong forms, surrogates
// and values past U+10FFFF without decoding them first.
Step DecodeOne(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1, true};

    size_t length = 0;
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
        // ED A0 would begin U+D800, the first surrogate, so after ED the second byte may go no
        // higher than 9F.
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
        // Input that ends mid-sequence yields one replacement for all the bytes present: a final
        // E2 82 gives length 2.
        if (at + i >= bytes.size()) return {REPLACEMENT_CHARACTER, i, false};
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        const bool inRange = (i == 1) ? (byte >= low && byte <= high) : IsContinuation(byte);
        // The offending byte is not consumed: it may start the next sequence.
        if (!inRange) return {REPLACEMENT_CHARACTER, i, false};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, length, true};
}

}  // namespace

bool DecodeUtf8(std::string_view bytes, std::u32string& out) {
    out.clear();
    // Each step uses at least one byte, so the byte count is an upper bound on the codepoints and
    // the loop never reallocates.
    out.reserve(bytes.size());
    bool valid = true;
    for (size_t at = 0; at < bytes.size();) {
        const Step step = DecodeOne(bytes, at);
        out.push_back(step.codepoint);
        valid = valid && step.valid;
        at += step.length;
    }
    return valid;
}

void AppendUtf8(std::string& out, char32_t codepoint) {
    // Surrogates and values past the Unicode limit have no UTF-8 form; swapping them before the
    // length is chosen keeps the output well-formed.
    if ((codepoint >= 0xD800 && codepoint <= 0xDFFF) || codepoint > 0x10FFFF) {
        codepoint = REPLACEMENT_CHARACTER;
    }
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else if (codepoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (const char32_t codepoint : codepoints) AppendUtf8(out, codepoint);
    return out;
}

bool AppendValidUtf8(std::string& out, std::string_view bytes) {
    bool valid = true;
    size_t cleanStart = 0;
    for (size_t at = 0; at < bytes.size();) {
        const Step step = DecodeOne(bytes, at);
        // Valid bytes are copied in whole stretches. For the bytes a, FF, b, the bad byte flushes
        // a, adds a replacement and moves cleanStart to 2, and the append after the loop copies b.
        if (!step.valid) {
            out.append(bytes.substr(cleanStart, at - cleanStart));
            AppendUtf8(out, REPLACEMENT_CHARACTER);
            valid = false;
            cleanStart = at + step.length;
        }
        at += step.length;
    }
    out.append(bytes.substr(cleanStart));
    return valid;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const Step step = DecodeOne(bytes, at);
        if (!step.valid) return false;
        at += step.length;
    }
    return true;
}

// A malformed sequence counts as one, so the result matches the number of codepoints DecodeUtf8
// produces for the same bytes.
size_t CodepointCount(std::string_view bytes) {
    size_t count = 0;
    for (size_t at = 0; at < bytes.size(); ++count) at += DecodeOne(bytes, at).length;
    return count;
}

}  // namespace richtext
