/*
 * Checks the scalar helpers: wrapping, angles, clamping, integer conversion and the SmoothDamp
 * family. Most tests are tables of inputs with hand-worked results, chosen around edges such as
 * negative input, zero length, NaN and overflow. SmoothDamp carries its velocity from one call to
 * the next, so its tests run whole frame loops and judge the path as well as the end point.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Vector.h"

namespace engine {
namespace {

TEST(MathUtilTest, RepeatAndPingPongIncludingNegatives) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat subtracts whole lengths rounded down: -0.5 over 2 is -0.5 + 2 = 1.5. PingPong wraps
    // over twice the length and mirrors the second half: -0.5 wraps to 3.5, and 4 - 3.5 = 0.5. At
    // t = 2 they differ, 0 against 2. A zero or negative length gives 0.
    const Case cases[] = {
        {0.0f, 2.0f, 0.0f, 0.0f},    {0.5f, 2.0f, 0.5f, 0.5f},   {2.0f, 2.0f, 0.0f, 2.0f},
        {3.0f, 2.0f, 1.0f, 1.0f},    {5.5f, 2.0f, 1.5f, 1.5f},   {-0.5f, 2.0f, 1.5f, 0.5f},
        {-2.0f, 2.0f, 0.0f, 2.0f},   {-4.5f, 2.0f, 1.5f, 0.5f},  {-3.0f, 2.0f, 1.0f, 1.0f},
        {7.25f, 1.0f, 0.25f, 0.75f}, {1.0f, 0.0f, 0.0f, 0.0f},   {1.0f, -3.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MathUtil::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " / " << c.length;
        EXPECT_NEAR(MathUtil::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " / " << c.length;
    }
    // A tiny negative t must wrap to just below the length or to 0, never to the length itself.
    const float r = MathUtil::Repeat(-1e-9f, 1.0f);
    // 1 - 1e-9 rounds to exactly 1.0f, so adding the length alone would return the length, which
    // an index computed from it could not stand.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
}

TEST(MathUtilTest, AnglesWrapTheShortWay) {
    struct Case {
        float from, to, delta;
    };
    // The difference is brought to the half-open range above -180 up to 180: 10 - 350 = -340
    // becomes 20, and a half turn comes out as +180.
    const Case cases[] = {{10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {-720, 90, 90}, {0, 540, 180}};
    for (const Case& c : cases) {
        EXPECT_NEAR(MathUtil::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
    }
    // The result continues from the start angle and is not wrapped: 350 + 20 * 0.5 = 360.
    EXPECT_NEAR(MathUtil::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(MathUtil::LerpAngle(350, 10, 3.0f), 370.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(MathUtil::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
}

TEST(MathUtilTest, ScalarHelpers) {
    EXPECT_EQ(MathUtil::Clamp(5, 0, 3), 3);
    EXPECT_EQ(MathUtil::Clamp(0.5f, 0, 1), 0.5f);  // mixed arguments resolve to the float clamp
    EXPECT_EQ(MathUtil::Clamp01(-2.0f), 0.0f);
    EXPECT_EQ(MathUtil::Clamp01(std::nanf("")), 0.0f);  // a NaN gain or weight must not spread
    EXPECT_EQ(MathUtil::Lerp(3, 10, std::nanf("")), 3.0f);
    EXPECT_EQ(MathUtil::InverseLerp(2, 4, 3), 0.5f);
    // Equal ends would divide by zero, so the answer is fixed at 0.
    EXPECT_EQ(MathUtil::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(MathUtil::Lerp(0, 10, 2), 10.0f);
    EXPECT_EQ(MathUtil::LerpUnclamped(0, 10, 2), 20.0f);
    EXPECT_EQ(MathUtil::MoveTowards(0, 10, 4), 4.0f);
    EXPECT_EQ(MathUtil::MoveTowards(9, 10, 4), 10.0f);
    EXPECT_EQ(MathUtil::Sign(0.0f), 1.0f);
    EXPECT_EQ(MathUtil::Sign(-0.1f), -1.0f);
    EXPECT_TRUE(MathUtil::Approximately(0.1f + 0.2f, 0.3f));
    // Neighbouring floats near 1e6 are 0.0625 apart, so the tolerance has to grow with the size of
    // the numbers.
    EXPECT_TRUE(MathUtil::Approximately(1e6f + 0.05f, 1e6f));
    EXPECT_FALSE(MathUtil::Approximately(1.0f, 1.001f));
}

TEST(MathUtilTest, IntConversions) {
    struct Case {
        float v;
        int round, floor, ceil;
    };
    // Halves round away from zero, and values too large for an int saturate, since casting them
    // directly is undefined behaviour.
    const Case cases[] = {{2.5f, 3, 2, 3}, {-2.5f, -3, -3, -2}, {-0.2f, 0, -1, 0}, {7.0f, 7, 7, 7}, {1e20f, INT32_MAX, INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::RoundToInt(c.v), c.round) << c.v;
        EXPECT_EQ(MathUtil::FloorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(MathUtil::CeilToInt(c.v), c.ceil) << c.v;
    }
    EXPECT_EQ(MathUtil::RoundToInt(std::nanf("")), 0);
    // Values below 1 give 1. Above 1 << 30 the next power does not fit in an int, so the result
    // stays at 1 << 30.
    const int pow2[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {(1 << 30) + 1, 1 << 30}};
    for (const auto& p : pow2) EXPECT_EQ(MathUtil::NextPowerOfTwo(p[0]), p[1]) << p[0];
    EXPECT_TRUE(MathUtil::IsPowerOfTwo(1024));
    EXPECT_FALSE(MathUtil::IsPowerOfTwo(0));
    EXPECT_FALSE(MathUtil::IsPowerOfTwo(12));
}

// Runs the spring like a frame loop and records what matters: whether it ever passed the
// target, the fastest step it took, and where it ended.
struct SpringRun {
    bool overshot = false;
    float maxStepSpeed = 0;
    float final = 0;
};

// velocity is a by-value parameter, so SmoothDamp updates this local copy from frame to frame and
// the caller's number stays as it was.
SpringRun RunSpring(float start, float target, float velocity, float smoothTime, float maxSpeed, float dt, int frames) {
    SpringRun run;
    float current = start;
    for (int i = 0; i < frames; ++i) {
        const float next = MathUtil::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, dt);
        run.maxStepSpeed = std::max(run.maxStepSpeed, std::fabs(next - current) / dt);
        // Positive only when next lies beyond the target in the direction of travel. From 5 to -5,
        // a next of -6 gives -10 * -1 = 10; landing exactly on the target gives 0 and does not
        // count.
        if ((target - start) * (next - target) > 0) run.overshot = true;
        current = next;
    }
    run.final = current;
    return run;
}

TEST(MathUtilTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float start, target, velocity, smoothTime, dt;
    };
    const Case cases[] = {
        {0, 10, 0, 0.3f, 1 / 60.0f},  {0, 10, 0, 0.3f, 0.5f},  // a huge frame step must not overshoot
        {5, -5, 0, 1.0f, 1 / 30.0f},  {0, 10, 80, 0.2f, 1 / 60.0f},  // running in fast
        {0, 10, 0, 0.0f, 1 / 60.0f},  {100, 100.5f, -3, 0.1f, 1 / 144.0f},
    };
    for (const Case& c : cases) {
        const SpringRun run = RunSpring(c.start, c.target, c.velocity, c.smoothTime, MathUtil::INF, c.dt, 600);
        EXPECT_FALSE(run.overshot) << c.start << " -> " << c.target << " dt " << c.dt;
        EXPECT_NEAR(run.final, c.target, 1e-3f) << c.start << " -> " << c.target << " dt " << c.dt;
    }
}

TEST(MathUtilTest, SmoothDampRespectsMaxSpeed) {
    for (float dt : {1 / 120.0f, 1 / 30.0f, 0.25f}) {
        // 1000 units at speed 4 need at least 250 seconds, so 400 simulated seconds leave room for
        // a long run at the limit, whatever the step.
        const SpringRun run = RunSpring(0, 1000, 0, 0.5f, 4.0f, dt, static_cast<int>(400 / dt));
        EXPECT_LE(run.maxStepSpeed, 4.0f * 1.001f) << dt;
        EXPECT_GT(run.maxStepSpeed, 3.0f) << dt;  // and gets close on a long run
    }
    float velocity = 7;
    // A zero step must return early, because deriving a velocity from it would divide by zero.
    EXPECT_EQ(MathUtil::SmoothDamp(3, 10, velocity, 0.3f, MathUtil::INF, 0.0f), 3.0f);  // no time, no change
    EXPECT_EQ(velocity, 7.0f);
}

TEST(MathUtilTest, SmoothDampVectorClampsOnLength) {
    Vector3 current{0, 0, 0}, velocity;
    // The distance is 500, a 3-4-5 triangle, so speed 10 needs at least 50 of the 300 simulated
    // seconds. Limiting each axis separately would let the diagonal run faster than 10 and fail
    // the check below.
    const Vector3 target{300, 400, 0};
    const float dt = 1 / 60.0f;
    float fastest = 0;
    for (int i = 0; i < 60 * 300; ++i) {
        const Vector3 next = MathUtil::SmoothDamp(current, target, velocity, 0.5f, 10.0f, dt);
        fastest = std::max(fastest, Vector3::Distance(next, current) / dt);
        // The product turns positive once next lies past the target as seen from current.
        ASSERT_LE(Vector3::Dot(target - current, next - target), 0.0f) << "passed the target at frame " << i;
        current = next;
    }
    EXPECT_LE(fastest, 10.0f * 1.001f);
    EXPECT_GT(fastest, 9.5f);
    EXPECT_TRUE(Approximately(current, target, 1e-3f));
}

TEST(MathUtilTest, SmoothDampAngleGoesTheShortWay) {
    float angle = 350, velocity = 0;
    for (int i = 0; i < 300; ++i) angle = MathUtil::SmoothDampAngle(angle, 10, velocity, 0.2f, MathUtil::INF, 1 / 60.0f);
    // The angle goes up through 360 and settles at 370, the same direction as 10, without a jump.
    EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
