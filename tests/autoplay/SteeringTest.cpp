/*
 * Checks the angle and stick arithmetic that turns positions into camera turns and movement input.
 * Bearings and pitches give the angles to aim for, AngleBetween the signed way round, TurnToward a
 * limited step along it, and MoveAlong a direction as seen from the camera. Angles are in degrees.
 */
#include "app/autoplay/Steering.h"

#include <gtest/gtest.h>

namespace autoplay {
namespace {

using engine::Vector3;

TEST(SteeringTest, BearingsFollowTheCamerasYaw) {
    struct Case {
        Vector3 to;
        float yaw;
    };
    // Yaw 0 looks along +z and grows towards +x. Results run round the full circle, so -x is 270,
    // not -90; the last case shows that height is ignored.
    const Case cases[] = {{{0, 0, 5}, 0}, {{5, 0, 0}, 90}, {{0, 0, -5}, 180}, {{-5, 0, 0}, 270}, {{3, 7, 3}, 45}};
    for (const Case& c : cases) EXPECT_NEAR(BearingTo({0, 0, 0}, c.to), c.yaw, 1e-3f) << c.to.x << ", " << c.to.z;
    EXPECT_NEAR(PitchTo({0, 2, 0}, {0, 0, 2}), 45.0f, 1e-3f) << "looking down is positive";
    EXPECT_NEAR(PitchTo({0, 0, 0}, {0, 2, 2}), -45.0f, 1e-3f);
}

TEST(SteeringTest, TheShortestTurnWrapsRoundNorth) {
    struct Case {
        float from, to, turn;
    };
    // From 350 to 10 is +20 through north, not -340. An exact half turn comes out as +180, and
    // whole turns such as 720 vanish.
    const Case cases[] = {{10, 20, 10}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, 270, 180}, {720, 0, 0}};
    for (const Case& c : cases) EXPECT_NEAR(AngleBetween(c.from, c.to), c.turn, 1e-3f) << c.from << " to " << c.to;
}

TEST(SteeringTest, TurnsAskForAShareOfWhatIsLeftAndNeverMoreThanTheCap) {
    const engine::Vector2 small = TurnToward(0, 10, 10, 10);
    EXPECT_GT(small.x, 0.0f);
    EXPECT_LT(small.x, 10.0f) << "all of it at once overshoots a smoothed camera";
    EXPECT_FLOAT_EQ(small.y, 0.0f);
    // The cap holds for yaw and pitch separately: 170 and -60 both exceed it, giving 8 and -8.
    EXPECT_FLOAT_EQ(TurnToward(0, 0, 170, -60, 8.0f).x, 8.0f);
    EXPECT_FLOAT_EQ(TurnToward(0, 0, 170, -60, 8.0f).y, -8.0f);
    EXPECT_LT(TurnToward(10, 0, 350, 0).x, 0.0f) << "the short way, to the left";
}

TEST(SteeringTest, MovesAreRelativeToWhereTheCameraLooks) {
    struct Case {
        Vector3 direction;
        float cameraYaw;
        float x, y;
    };
    // The result has unit length whatever the input's: {0, 5, 2} loses its height and becomes a
    // full push ahead.
    const Case cases[] = {
        {{0, 0, 1}, 0, 0, 1},     // straight ahead
        {{1, 0, 0}, 0, 1, 0},     // to the right
        {{1, 0, 0}, 90, 0, 1},    // ahead once the camera looks along +x
        {{0, 0, 1}, 90, -1, 0},   // to the left then
        {{0, 0, -1}, 0, 0, -1},   // behind
        {{0, 5, 2}, 0, 0, 1},     // height does not count
    };
    for (const Case& c : cases) {
        const engine::Vector2 m = MoveAlong(c.direction, c.cameraYaw);
        EXPECT_NEAR(m.x, c.x, 1e-4f) << c.cameraYaw;
        EXPECT_NEAR(m.y, c.y, 1e-4f) << c.cameraYaw;
    }
    EXPECT_FLOAT_EQ(MoveAlong({0, 3, 0}, 0).SqrMagnitude(), 0.0f) << "straight up is nowhere to walk";
}

}  // namespace
}  // namespace autoplay
