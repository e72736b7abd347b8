/*
 * Converts and checks whole UTF-8 strings. The functions that read bytes share one loop:
 * DecodeUtf8At judges the sequence at the current offset, and its length, at least 1, moves the
 * offset on, so damaged input still ends the loop. Codepoints are encoded in one place,
 * AppendUtf8, U+FFFD included.
 */
#include "engine/core/Utf8.h"

namespace engine {

bool DecodeUtf8(std::string_view bytes, std::u32string& out) {
    out.clear();
    // Enough without growing, since each codepoint consumes at least one byte.
    out.reserve(bytes.size());
    bool valid = true;
    for (size_t at = 0; at < bytes.size();) {
        const Utf8Step step = DecodeUtf8At(bytes, at);
        out.push_back(step.codepoint);
        valid = valid && step.valid;
        at += step.length;
    }
    return valid;
}

void AppendUtf8(std::string& out, char32_t codepoint) {
    if ((codepoint >= 0xD800 && codepoint <= 0xDFFF) || codepoint > 0x10FFFF) codepoint = REPLACEMENT_CHARACTER;
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        // U+00E9 gives 0xC0 | 0x03 = C3, then 0x80 | 0x29 = A9.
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

// Copies well-formed runs in one piece, breaking them only at a bad sequence. For the bytes 61 FF
// 62 it appends 61 on reaching FF, then U+FFFD, sets cleanStart to 2, and the final append adds
// 62.
bool AppendValidUtf8(std::string& out, std::string_view bytes) {
    bool valid = true;
    size_t cleanStart = 0;
    for (size_t at = 0; at < bytes.size();) {
        const Utf8Step step = DecodeUtf8At(bytes, at);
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
        const Utf8Step step = DecodeUtf8At(bytes, at);
        if (!step.valid) return false;
        at += step.length;
    }
    return true;
}

}  // namespace engine
