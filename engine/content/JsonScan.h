#pragma once
// Byte scanning shared by the JSON reader and writer (engine/content/JsonReader.cpp and
// JsonWriter.cpp): string bodies, runs of spaces and UTF-8 sequences. Internal to those two.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/Utf8.h"

namespace engine::jsonscan {

// Scanning eight bytes at a time over string bodies and indentation is what keeps large scene
// files quick; the byte loops behind these only handle the tail and big-endian machines.
constexpr uint64_t ONES = 0x0101010101010101ull;
constexpr uint64_t HIGHS = 0x8080808080808080ull;
constexpr bool WORD_SCAN = std::endian::native == std::endian::little;

inline uint64_t LoadWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// First byte at or after p that is not plain string content ('"', '\\', a control
// character or a non-ASCII byte), or end.
inline const char* SkipPlainStringBytes(const char* p, const char* end) {
    if constexpr (WORD_SCAN) {
        while (end - p >= 8) {
            uint64_t w = LoadWord(p);
            uint64_t quote = w ^ (ONES * '"');
            uint64_t slash = w ^ (ONES * '\\');
            // Each term flags its bytes exactly up to the first hit; later bytes may be flagged
            // falsely through borrows, which does not matter as only the first hit is used.
            uint64_t hits = ((quote - ONES) & ~quote) | ((slash - ONES) & ~slash) | ((w - ONES * 0x20) & ~w) | w;
            hits &= HIGHS;
            if (hits) return p + (std::countr_zero(hits) >> 3);
            p += 8;
        }
    }
    while (p < end) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p;
    }
    return p;
}

inline const char* SkipSpaces(const char* p, const char* end) {
    if constexpr (WORD_SCAN) {
        while (end - p >= 8) {
            uint64_t x = LoadWord(p) ^ (ONES * ' ');
            // High bit set in every byte that is not a space.
            uint64_t other = (((x & ~HIGHS) + ~HIGHS) | x) & HIGHS;
            if (other) return p + (std::countr_zero(other) >> 3);
            p += 8;
        }
    }
    while (p < end && *p == ' ') ++p;
    return p;
}

// Length of the well-formed UTF-8 sequence at p (a lead byte >= 0x80), or 0 when it is not
// one: stray continuation bytes, overlong forms, surrogates and values past U+10FFFF.
inline int Utf8SequenceLength(const char* p, const char* end) {
    const Utf8Step step = DecodeUtf8At(std::string_view(p, static_cast<size_t>(end - p)), 0);
    return step.valid ? static_cast<int>(step.length) : 0;
}

}  // namespace engine::jsonscan
