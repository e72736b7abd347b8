/*
 * Checks rotations built from Euler angles, look directions, vector pairs and axis-angle pairs,
 * plus interpolation and inversion. Many tests rotate a known vector and compare where it lands,
 * since one rotation can be written as several angle triples or as a quaternion and its negative.
 * The convention is left-handed, with z applied first, then x, then y. Degenerate input such as a
 * zero vector falls back to the identity.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string Str(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

TEST(QuaternionTest, EulerRotatesBasisVectorsLeftHanded) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // These rows fix the signs: positive yaw turns Forward to Right, positive pitch tips Forward
    // Down, and positive roll lifts Right to Up.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        // z first, then x, then y: the roll turns Up to Left, the pitch keeps it, the yaw turns it forward.
        {{90, 90, 90}, Vector3::Up(), Vector3::Forward()},
        {{30, 0, 0}, Vector3::Right(), Vector3::Right()},
    };
    for (const Case& c : cases) {
        const Vector3 got = Quaternion::Euler(c.euler) * c.input;
        EXPECT_TRUE(Approximately(got, c.expected)) << Str(c.euler) << " * " << Str(c.input) << " = " << Str(got);
    }
}

TEST(QuaternionTest, EulerComposesZThenXThenY) {
    const Quaternion composed =
        Quaternion::Euler(0, 70, 0) * Quaternion::Euler(25, 0, 0) * Quaternion::Euler(0, 0, -40);
    EXPECT_TRUE(Approximately(Quaternion::Euler(25, 70, -40), composed, 1e-3f));
    // Composition applies the right-hand side first.
    const Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(90, 0, 0);
    // The order shows here: pitching first sends Forward to Down, which the yaw leaves alone,
    // while yawing first would end at Right.
    EXPECT_TRUE(Approximately((a * b) * Vector3::Forward(), a * (b * Vector3::Forward())));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // Includes pitches of 90 and -90, where y and z turn about the same axis and cannot be told
    // apart, and angles outside 0 to 360.
    const Vector3 cases[] = {
        {0, 0, 0},      {10, 20, 30},  {-10, -20, -30}, {45, 200, 300},  {89.9f, 10, 10}, {90, 0, 0},
        {90, 30, 0},    {90, 45, 30},  {-90, 10, 20},   {270, 60, -15},  {180, 0, 0},     {0, 180, 0},
        {0, 0, 180},    {180, 90, 45}, {359, 1, 1},     {-45, 370, -10}, {720, -720, 5},
    };
    for (const Vector3& in : cases) {
        const Quaternion q = Quaternion::Euler(in);
        const Vector3 out = q.EulerAngles();
        for (float angle : {out.x, out.y, out.z}) {
            EXPECT_GE(angle, 0.0f) << Str(in);
            EXPECT_LT(angle, 360.0f) << Str(in);
        }
        // Compares rotations and not angles, because different triples can mean the same one:
        // (180, 0, 0) equals (0, 180, 180).
        EXPECT_TRUE(Approximately(Quaternion::Euler(out), q, 1e-2f)) << Str(in) << " -> " << Str(out);
    }
}

TEST(QuaternionTest, EulerAnglesGiveBackPlainAngles) {
    struct Case {
        Vector3 in, out;
    };
    // Negative angles come back plus 360, so -10 reads 350. At pitch 90 only y - z matters, giving
    // 30 - 10 = 20; at -90 it is y + z, giving 30 + 10 = 40. In both, z is reported as 0.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{90, 30, 0}, {90, 30, 0}},      // straight down: z folds into y
        {{90, 30, 10}, {90, 20, 0}},
        {{-90, 30, 10}, {270, 40, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 out = Quaternion::Euler(c.in).EulerAngles();
        EXPECT_TRUE(Approximately(out, c.out, 2e-3f)) << Str(c.in) << " -> " << Str(out);
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUp) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up()}, {Vector3::Right(), Vector3::Up()}, {Vector3::Back(), Vector3::Up()},
        {{1, 1, 1}, Vector3::Up()},          {{0, -3, 1}, Vector3::Up()},       {{2, 0, -1}, {1, 1, 0}},
        {{1e-4f, 1, 3e-5f}, Vector3::Up()},  // up nearly along forward: the basis must stay square
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.Normalized();
        EXPECT_TRUE(Approximately(q * Vector3::Forward(), f)) << Str(c.forward);
        const Vector3 up = q * Vector3::Up();
        // Up lies in the plane of forward and the requested up, on its side.
        EXPECT_NEAR(Vector3::Dot(up, f), 0.0f, 1e-5f) << Str(c.forward);
        // The cross product is the normal of the plane through forward and the requested up, so a
        // zero dot puts the result in that plane. The next check picks the side.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, f)), 0.0f, 1e-5f) << Str(c.forward);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f) << Str(c.forward);
    }
    EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    // A zero vector gives no direction to face.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Up parallel to forward: forward still wins.
    const Quaternion straightUp = Quaternion::LookRotation(Vector3::Up(), Vector3::Up());
    // The cross product of parallel vectors is zero, so the sideways axis has to come from
    // somewhere other than the given up.
    EXPECT_TRUE(Approximately(straightUp * Vector3::Forward(), Vector3::Up()));
}

TEST(QuaternionTest, FromToRotationIncludingOpposites) {
    // For opposite vectors the cross product vanishes and gives no axis, though a half turn about
    // any perpendicular one works. The nearly opposite pair tests the edge of that special case.
    const Vector3 pairs[][2] = {
        {Vector3::Forward(), Vector3::Right()}, {{1, 2, 3}, {-3, 0, 1}}, {Vector3::Up(), Vector3::Up()},
        {Vector3::Right(), Vector3::Left()},    {{0, 0, 2}, {0, 0, -1}}, {{1, 1, 0}, {-1, -1, 0}},
        {Vector3::Forward(), {3e-4f, 0, -1}},  // nearly opposite
    };
    for (const auto& p : pairs) {
        const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        // A rotation keeps length, so both sides are normalised before comparing directions.
        EXPECT_TRUE(Approximately(q * p[0].Normalized(), p[1].Normalized())) << Str(p[0]) << " " << Str(p[1]);
        // Equal angles mean the shortest rotation was found, with no extra twist about the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(p[0], p[1]), 1e-2f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, AngleAxisAndAngleAgree) {
    // The axis has length 2 on purpose: it must be normalised, or the quaternion would not be of
    // unit length.
    const Quaternion q = Quaternion::AngleAxis(90, {0, 2, 0});
    EXPECT_TRUE(Approximately(q, Quaternion::Euler(0, 90, 0)));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 90.0f, 1e-4f);
    // q and -q are the same rotation.
    EXPECT_NEAR(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-4f);
    // The cosine of so small a half angle rounds to 1 in float, so an angle taken from the dot
    // product alone would come out as 0 and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Right())), 0.01f,
                1e-4f);
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(-30, Vector3::Up()).ToAngleAxis(angle, axis);
    // -30 about Up comes back as 30 about Down, the same rotation with a positive angle.
    EXPECT_NEAR(angle, 30.0f, 1e-4f);
    EXPECT_TRUE(Approximately(axis, Vector3::Down()));
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, InverseUndoesRotation) {
    const Quaternion q = Quaternion::Euler(30, -50, 110);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(Approximately(q.Inverse() * (q * v), v));
    EXPECT_TRUE(Approximately(Quaternion::Inverse(q) * q, Quaternion::Identity()));
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
}

TEST(QuaternionTest, SlerpTakesShortWayAndRotateTowardsStops) {
    const Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    // Without the clamp, t = 2 carries on past b to twice its 90 degrees.
    EXPECT_TRUE(Approximately(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // negB is the same rotation as b but lies on the far side of the quaternion sphere. Blending
    // towards it without flipping the sign would put the halfway point at yaw -135 instead of 45.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Approximately(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));

    EXPECT_TRUE(Approximately(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
    // 500 exceeds the 90 degrees left, so the step ends on b.
    EXPECT_TRUE(Approximately(Quaternion::RotateTowards(a, b, 500), b));
    // Equal inputs leave an angle of 0, which the step must not be divided by.
    EXPECT_EQ(Quaternion::RotateTowards(b, b, 10), b);
}

}  // namespace
}  // namespace engine
