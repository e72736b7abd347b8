/*
 * Checks the vector maths against small cases worked out by hand. Exact comparison is used where
 * the result should be exact, and a tolerance where square roots or trigonometry round. Zero
 * vectors get cases of their own, because normalizing, projecting or measuring an angle would
 * otherwise divide by a zero length.
 */
#include "engine/math/Vector.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Vector3Test, AxesFormALeftHandedBasis) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(-Vector3::Forward(), Vector3::Back());
    EXPECT_EQ(-Vector3::Right(), Vector3::Left());
    EXPECT_EQ(-Vector3::Up(), Vector3::Down());
}

TEST(Vector3Test, NormalizedKeepsZeroAndHandlesTinyVectors) {
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
    // Squaring 1e-30 underflows float; the direction must survive anyway.
    EXPECT_TRUE(Approximately(Vector3(1e-30f, 0, 0).Normalized(), Vector3::Right()));
    EXPECT_NEAR(Vector3(3, -4, 12).Normalized().Magnitude(), 1.0f, 1e-6f);
}

TEST(Vector3Test, AngleInDegrees) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    // In the fifth case the angle is 0.0001 radians. Its cosine differs from 1 by about 5e-9, less
    // than a float can hold, so a cosine-based result would be 0.
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up(), 90},
        {Vector3::Right(), Vector3::Left(), 180},
        {Vector3::Forward(), Vector3::Forward() * 5, 0},
        {{1, 1, 0}, Vector3::Right(), 45},
        {{1, 0.0001f, 0}, Vector3::Right(), 0.0057296f},  // acos would lose this
        {Vector3::Zero(), Vector3::Up(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-4f) << c.a.x << "," << c.a.y << "," << c.a.z;
    }
    // Cross(Forward, Right) is Up, so turning from Forward to Right counts as positive about Up,
    // and turning to Left as negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2::Up(), {1, 1}), 45.0f, 1e-4f);
}

TEST(Vector3Test, InterpolationAndStepping) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    // Lerp holds its factor to 0..1, while LerpUnclamped carries on past the end: 1.5 * 10 = 15.
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 3.0f), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 30.0f), b);  // never past the target
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 2}, 5.0f), Vector2(0, 2));
}

TEST(Vector3Test, ProjectionsAndClamping) {
    const Vector3 v{3, 4, 5};
    // The axis has length 10 on purpose, so it must not be assumed to be a unit vector: dot 40 /
    // squared length 100 * 10 = 4.
    EXPECT_TRUE(Approximately(Vector3::Project(v, {0, 10, 0}), {0, 4, 0}));
    EXPECT_TRUE(Approximately(Vector3::ProjectOnPlane(v, {0, 10, 0}), {3, 0, 5}));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_TRUE(Approximately(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    // The length of v is sqrt(50), about 7.07, so a limit of 2 shortens it and a limit of 100 must
    // return it unchanged.
    EXPECT_NEAR(Vector3::ClampMagnitude(v, 2.0f).Magnitude(), 2.0f, 1e-5f);
    EXPECT_EQ(Vector3::ClampMagnitude(v, 100.0f), v);
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
}

}  // namespace
}  // namespace engine
