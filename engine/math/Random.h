#pragma once
// Deterministic pseudo-random numbers: the same seed gives the same sequence on every
// machine, which replays and tests rely on. The generator is xoshiro128** seeded through
// splitmix64. Not thread-safe: Random is for the main thread, and any other user (a worker,
// a system that must not disturb the shared sequence) owns a RandomStream.
//
// Range rules:
// - Range(float min, float max) includes both ends. Values come from a grid of 2^24 + 1
//   evenly spaced steps over [0, 1], so min and max are both reachable. Reversed bounds
//   just give a value between them.
// - Range(int min, int max) includes min and excludes max. min == max returns min. If
//   max < min the roles swap but the second argument stays the excluded end, so the
//   result lies in [max + 1, min]: Range(5, 2) gives 3, 4 or 5.
#include <cstdint>
#include <type_traits>

#include "engine/math/Vector.h"

namespace engine {

namespace detail {
// Mixed calls such as Range(0, 2.5f) pick the float overload instead of being ambiguous.
template <typename A, typename B>
concept MixedFloatRange = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
                          (std::is_floating_point_v<A> || std::is_floating_point_v<B>) &&
                          !(std::is_same_v<A, float> && std::is_same_v<B, float>);
}  // namespace detail

class RandomStream {
public:
    struct State {
        uint32_t s[4];
        bool operator==(const State&) const = default;
    };

    explicit RandomStream(uint64_t seed = DEFAULT_SEED);

    void Seed(uint64_t seed);
    // Snapshot and restore, e.g. to save a run mid-way and continue the same sequence.
    State GetState() const { return _state; }
    // An all-zero state would stick at zero forever; it reseeds with DEFAULT_SEED instead.
    void SetState(const State& state);

    uint32_t NextUInt();
    // Uniform in [0, bound), without modulo bias; 0 for bound 0.
    uint32_t NextBelow(uint32_t bound);

    float Value();  // [0, 1], both ends included
    float Range(float min, float max);
    int Range(int min, int max);
    template <typename A, typename B>
        requires detail::MixedFloatRange<A, B>
    float Range(A min, B max) {
        return Range(static_cast<float>(min), static_cast<float>(max));
    }
    Vector3 InsideUnitSphere();  // uniform over the solid ball
    Vector3 OnUnitSphere();      // uniform over the sphere's surface
    Vector2 InsideUnitCircle();  // uniform over the disc

    static constexpr uint64_t DEFAULT_SEED = 0x1B0A7F3D5C29E641ull;

private:
    State _state;
};

// The game's one shared stream. Seeded with RandomStream::DEFAULT_SEED until Seed() is called.
class Random {
public:
    Random() = delete;

    static void Seed(uint64_t seed);
    static RandomStream::State GetState();
    static void SetState(const RandomStream::State& state);

    static float Value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    template <typename A, typename B>
        requires detail::MixedFloatRange<A, B>
    static float Range(A min, B max) {
        return Range(static_cast<float>(min), static_cast<float>(max));
    }
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();

private:
    static RandomStream& Shared();
};

}  // namespace engine
