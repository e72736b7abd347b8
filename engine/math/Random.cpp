#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr uint32_t GRID = 1u << 24;  // Value() steps: float holds every k / 2^24 exactly

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

}  // namespace

RandomStream::RandomStream(uint64_t seed) { Seed(seed); }

void RandomStream::Seed(uint64_t seed) {
    // splitmix64 spreads even tiny or similar seeds over the whole state.
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    _state.s[0] = static_cast<uint32_t>(a);
    _state.s[1] = static_cast<uint32_t>(a >> 32);
    _state.s[2] = static_cast<uint32_t>(b);
    _state.s[3] = static_cast<uint32_t>(b >> 32);
    if ((_state.s[0] | _state.s[1] | _state.s[2] | _state.s[3]) == 0) _state.s[0] = 1;
}

void RandomStream::SetState(const State& state) {
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) {
        Seed(DEFAULT_SEED);
        return;
    }
    _state = state;
}

uint32_t RandomStream::NextUInt() {
    uint32_t* s = _state.s;
    const uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

uint32_t RandomStream::NextBelow(uint32_t bound) {
    if (bound == 0) return 0;
    // Multiply-shift maps 32 random bits onto [0, bound); redrawing the few low products
    // below 2^32 mod bound removes the bias a plain modulo would leave.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * bound;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

float RandomStream::Value() { return static_cast<float>(NextBelow(GRID + 1)) / static_cast<float>(GRID); }

float RandomStream::Range(float min, float max) {
    const uint32_t k = NextBelow(GRID + 1);
    // The ends are returned as given: min + (max - min) * 1 need not round back to max.
    if (k == 0) return min;
    if (k == GRID) return max;
    const double t = static_cast<double>(k) / GRID;
    const float v = static_cast<float>(min + (static_cast<double>(max) - min) * t);
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int RandomStream::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + NextBelow(span));
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(static_cast<int64_t>(max) + 1 + NextBelow(span));
}

Vector3 RandomStream::InsideUnitSphere() {
    // Rejection from the cube keeps the ball uniform; about half the draws are kept.
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomStream::OnUnitSphere() {
    // Uniform height with a uniform turn around it covers the sphere evenly.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * MathUtil::PI);
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

Vector2 RandomStream::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

RandomStream& Random::Shared() {
    static RandomStream stream;
    return stream;
}

void Random::Seed(uint64_t seed) { Shared().Seed(seed); }
RandomStream::State Random::GetState() { return Shared().GetState(); }
void Random::SetState(const RandomStream::State& state) { Shared().SetState(state); }
float Random::Value() { return Shared().Value(); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
Vector3 Random::InsideUnitSphere() { return Shared().InsideUnitSphere(); }
Vector3 Random::OnUnitSphere() { return Shared().OnUnitSphere(); }
Vector2 Random::InsideUnitCircle() { return Shared().InsideUnitCircle(); }

}  // namespace engine
