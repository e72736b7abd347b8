#pragma once
// Byte scanning shared by the JSON reader and writer (engine/content/JsonReader.cpp and
// JsonWriter.cpp): string bodies, runs of spaces and UTF-8 sequences. Internal to those two.
#include <bit>
#include <cstdint>
#include <cstring>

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
    auto byte = [&](int i) -> unsigned { return p + i < end ? static_cast<unsigned char>(p[i]) : 0u; };
    auto cont = [&](int i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        unsigned b = byte(i);
        return p + i < end && b >= lo && b <= hi;
    };
    unsigned lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
    if (lead == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if (lead == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (lead >= 0xE1 && lead <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (lead == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (lead == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

}  // namespace engine::jsonscan
