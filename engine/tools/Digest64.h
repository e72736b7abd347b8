#pragma once
// A 64-bit digest of a byte stream, for telling whether two runs or two copies of content are the
// same (never for security). Fast enough to read all of content/ at start-up: eight bytes a step.
// The same bytes give the same digest on every machine, however they are split between Add calls.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

class Digest64 {
public:
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        _length += size;
        while (size > 0) {
            const size_t take = size < 8 - _filled ? size : 8 - _filled;
            std::memcpy(_word + _filled, p, take);
            _filled += take;
            p += take;
            size -= take;
            if (_filled == 8) {
                Mix(Word());
                _filled = 0;
            }
        }
    }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    // Numbers by value (little-endian), so the digest does not depend on the machine's byte order.
    void AddNumber(uint64_t v) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
        Add(bytes, 8);
    }
    // Texts one after another stay apart: ("ab", "c") and ("a", "bc") differ.
    void AddText(std::string_view text) {
        AddNumber(text.size());
        Add(text);
    }

    uint64_t Value() const {
        uint64_t h = _state;
        if (_filled > 0) {
            unsigned char tail[8] = {};
            std::memcpy(tail, _word, _filled);
            uint64_t w = 0;
            for (int i = 7; i >= 0; --i) w = (w << 8) | tail[i];
            h = Step(h, w);
        }
        h ^= _length;
        // splitmix64's finaliser: every input bit reaches every output bit.
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 31;
        return h;
    }

private:
    static uint64_t Step(uint64_t h, uint64_t w) {
        h ^= w * 0x9E3779B97F4A7C15ull;
        h = (h << 27) | (h >> 37);
        return h * 0xC2B2AE3D27D4EB4Full + 0x165667B19E3779F9ull;
    }
    uint64_t Word() const {
        uint64_t w = 0;
        for (int i = 7; i >= 0; --i) w = (w << 8) | _word[i];
        return w;
    }
    void Mix(uint64_t w) { _state = Step(_state, w); }

    uint64_t _state = 0x243F6A8885A308D3ull;
    uint64_t _length = 0;
    unsigned char _word[8] = {};
    size_t _filled = 0;
};

}  // namespace engine
