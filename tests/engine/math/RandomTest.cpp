/*
 * Checks the random streams by the properties of many draws: which ends of a range can come up,
 * whether a seed or a saved state repeats a sequence, and whether directions are spread evenly.
 * Streams have fixed seeds, so a failing run repeats exactly. The shared generator is seeded
 * before it is drawn from, because its state outlives a single test.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, FloatRangeReachesBothEnds) {
    // Each end is one step of a 2^24 + 1 grid, so it takes tens of millions of draws.
    RandomStream stream(42);
    const float lo = 0.1f, hi = 0.7f;
    bool sawLo = false, sawHi = false;
    // Stops once both ends have come up. The cap of 2^28 draws is about 16 times the grid size, so
    // missing a given end by chance is about e^-16.
    for (int i = 0; i < (1 << 28) && !(sawLo && sawHi); ++i) {
        const float v = stream.Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);

    RandomStream values(7);
    bool sawZero = false, sawOne = false;
    for (int i = 0; i < (1 << 28) && !(sawZero && sawOne); ++i) {
        const float v = values.Value();
        sawZero |= v == 0.0f;
        sawOne |= v == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST(RandomTest, IntRangeExcludesUpperBound) {
    RandomStream stream(1);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = stream.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);  // and every other value turns up
    // An empty range gives back its bound instead of failing, and a range one wide has a single
    // possible result.
    EXPECT_EQ(stream.Range(5, 5), 5);
    EXPECT_EQ(stream.Range(5, 6), 5);
    // The full int span does not overflow.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(stream.Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(RandomTest, ReversedBoundsKeepTheSecondArgumentExcluded) {
    RandomStream stream(2);
    std::set<int> seen;
    // The first argument stays included when the bounds run downwards, so 5 can come up and 2
    // cannot.
    for (int i = 0; i < 10000; ++i) seen.insert(stream.Range(5, 2));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));

    for (int i = 0; i < 10000; ++i) {
        const float v = stream.Range(3.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [](RandomStream& s) {
        std::vector<float> out;
        // Alternates the int and float overloads, so both must advance the same state. Integers
        // below 1000 are exact as floats, which keeps the vector comparison strict.
        for (int i = 0; i < 64; ++i) out.push_back(i % 2 ? s.Range(-5.0f, 5.0f) : static_cast<float>(s.Range(0, 1000)));
        return out;
    };
    RandomStream a(123), b(123), c(124);
    const std::vector<float> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    a.Seed(123);
    EXPECT_EQ(first, draw(a));

    // A saved state resumes the same sequence.
    const RandomStream::State saved = a.GetState();
    const std::vector<float> next = draw(a);
    a.SetState(saved);
    EXPECT_EQ(next, draw(a));

    // The shared generator follows the same rules and is independent of other streams.
    Random::Seed(123);
    RandomStream mirror(123);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(Random::Range(0, 1000), mirror.Range(0, 1000));
}

TEST(RandomTest, SphereAndCircleSamples) {
    RandomStream stream(9);
    Vector3 sum;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 inside = stream.InsideUnitSphere();
        ASSERT_LE(inside.SqrMagnitude(), 1.0f);
        const Vector3 on = stream.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(stream.InsideUnitCircle().SqrMagnitude(), 1.0f);
        // The mean of 20000 independent unit vectors is typically about 1 / sqrt(20000) = 0.007
        // long, so the 0.03 limit leaves room for chance but catches a bias.
        sum += on;
    }
    // No direction is favoured.
    EXPECT_LT((sum / 20000.0f).Magnitude(), 0.03f);
}

}  // namespace
}  // namespace engine
