/*
 * Checks the small components that scale, turn or offset a prop. Each test builds a one-object
 * scene from JSON through Prop, runs a set number of frames of a set length, and compares the
 * prop's transform with a value worked out by hand. Frame count and frame length are given
 * separately because some components move by a fixed step per frame and others by elapsed time.
 */
#include <string>

#include "engine/animation/ClipPlayer.h"
#include "engine/math/Quaternion.h"
#include "game/environment/EnvironmentFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class AnimatorsTest : public envtest::EnvironmentTest {
protected:
    // One prop with `component`, turned or scaled by it over `frames` frames of `seconds`.
    engine::Transform& Prop(const std::string& component, const std::string& extra = "") {
        // The old world is dropped on each call, so a transform from an earlier call must not be
        // used afterwards. The extra text is pasted in right after the name and therefore has to
        // begin with a comma. The component text may hold several components separated by commas.
        engine::World::Reset();
        Build(R"({"objects": [{"name": "Prop")" + extra + R"(, "components": [)" + component + "]}]}");
        return Find("Prop")->GetTransform();
    }
};

TEST_F(AnimatorsTest, ScaleOverTimeGrowsTenFramesAndStops) {
    engine::Transform& tr = Prop(R"({"type": "ScaleOverTime"})");
    Frame(10);
    EXPECT_EQ(tr.LocalScale().x, 2.0000002f);  // ten steps of 0.1 in single precision
    // Twenty more frames must change nothing. The comparison is exact, so even one further step
    // would show.
    Frame(20);
    EXPECT_EQ(tr.LocalScale(), Vector3(2.0000002f, 2.0000002f, 2.0000002f));
}

TEST_F(AnimatorsTest, ScaleOverTimePastItsLimitStaysAsItIs) {
    engine::Transform& tr = Prop(R"({"type": "ScaleOverTime"})", R"(, "scale": [3, 3, 3])");
    Frame(5);
    // A scale already past the limit is neither grown nor pulled back to it.
    EXPECT_EQ(tr.LocalScale(), Vector3(3, 3, 3));
}

struct TurnCase {
    const char* component;
    int frames;
    double frameSeconds;
    Quaternion expected;
};

TEST_F(AnimatorsTest, TurnsBySpeedFlagsAndFrames) {
    // Rotate turns 5 degrees a frame, so 60 frames give 300 and 30 frames give 150, though both
    // last one second. SpinCube at 90 degrees a second gives 90 after 60 frames of 1/60 s.
    // Rotation multiplies direction by speed on each frame: 2 × 1.5 × 10 frames = 30.
    const TurnCase cases[] = {
        // Per frame: twice as fast at 60 frames a second as at 30.
        {R"({"type": "Rotate"})", 60, 1.0 / 60.0, Quaternion::Euler(0, 300, 0)},
        {R"({"type": "Rotate"})", 30, 1.0 / 30.0, Quaternion::Euler(0, 150, 0)},
        // Per second.
        {R"({"type": "SpinCube", "speed": 90})", 60, 1.0 / 60.0, Quaternion::Euler(0, 90, 0)},
        {R"({"type": "RotateAnimation", "velocityX": 30})", 60, 1.0 / 60.0, Quaternion::Euler(30, 0, 0)},
        {R"({"type": "Rotator", "speed": 45, "ForwardZ": true})", 60, 1.0 / 60.0, Quaternion::Euler(0, 0, 45)},
        {R"({"type": "Rotator", "speed": 45, "ReverseX": true})", 60, 1.0 / 60.0, Quaternion::Euler(-45, 0, 0)},
        // Opposite flags on one axis cancel.
        {R"({"type": "Rotator", "speed": 45, "ForwardY": true, "ReverseY": true})", 60, 1.0 / 60.0, Quaternion::Identity()},
        {R"({"type": "Rotator", "speed": 45, "ForwardY": true, "ReverseY": true, "ForwardZ": true})", 60, 1.0 / 60.0, Quaternion::Euler(0, 0, 45)},
        {R"({"type": "Rotation", "yForceDirection": 2, "speedMultiplier": 1.5})", 10, 1.0 / 60.0, Quaternion::Euler(0, 30, 0)},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.component);
        engine::Transform& tr = Prop(c.component);
        Frame(c.frames, c.frameSeconds);
        EXPECT_TRUE(engine::Approximately(tr.LocalRotation(), c.expected, 0.05f))
            << tr.LocalEulerAngles().x << " " << tr.LocalEulerAngles().y << " " << tr.LocalEulerAngles().z;
    }
}

TEST_F(AnimatorsTest, RotationTurnsAboutWorldAxesWithWorldPivote) {
    // Tipped 90 degrees about z: its own up is the world's left.
    const std::string tipped = R"(, "rotation": [0, 0, 90])";
    Prop(R"({"type": "Rotation", "yForceDirection": 3, "worldPivote": true})", tipped);
    Frame(30);
    // Both runs turn 3 degrees a frame for 30 frames, 90 in all. About the world's axes the turn
    // is multiplied on the left of the tilt, about the prop's own axes on the right.
    EXPECT_TRUE(engine::Approximately(Find("Prop")->GetTransform().Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90), 0.05f));
    Prop(R"({"type": "Rotation", "yForceDirection": 3})", tipped);
    Frame(30);
    EXPECT_TRUE(engine::Approximately(Find("Prop")->GetTransform().Rotation(), Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 90, 0), 0.05f));
}

TEST_F(AnimatorsTest, RandomTumblersTurnAtTheirSpeedRanges) {
    struct Case {
        const char* component;
        float minDegrees, maxDegrees;  // per axis, per second
    };
    const Case cases[] = {{R"({"type": "RandRotation_Anim"})", 100, 249}, {R"({"type": "RandRotation_Anim_invert"})", -399, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        engine::Transform& tr = Prop(c.component);
        for (int i = 0; i < 50; ++i) {
            // A copy from before the frame; its inverse times the new rotation leaves only what
            // this one frame added.
            const Quaternion before = tr.LocalRotation();
            Frame(1, 0.001);  // small steps read back as plain angles
            const Vector3 turned = (before.Inverse() * tr.LocalRotation()).EulerAngles();
            for (float degrees : {turned.x, turned.y, turned.z}) {
                // Euler angles read back from 0 to 360, so a small backward turn appears just
                // below 360: 359.7 becomes -0.3, which over 0.001 s is -300 degrees a second. The
                // 2 degrees of slack below absorb rounding.
                const float perSecond = (degrees > 180.0f ? degrees - 360.0f : degrees) / 0.001f;
                EXPECT_GE(perSecond, c.minDegrees - 2.0f);
                EXPECT_LE(perSecond, c.maxDegrees + 2.0f);
            }
        }
    }
}

TEST_F(AnimatorsTest, OffsetAnimStartsTheTankClipAtARandomSecond) {
    // Position x rises by one a second, so it equals the clip time and shows where the clip was
    // started. Automatic play is off in the prop, so it is Offset_Anim that starts the clip.
    content_.Write("anim/tank.json", R"({"name": "Sampler_tank", "length": 8, "wrapMode": "Loop", "curves": [{"path": "", "property": "position.x", "keys": [[0, 0], [8, 8]]}]})");
    float earliest = 8.0f;
    float latest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Prop(R"({"type": "ClipPlayer", "clips": ["anim/tank.json"], "playAutomatically": false}, {"type": "Offset_Anim"})");
        auto& player = Get<engine::ClipPlayer>("Prop");
        EXPECT_TRUE(player.IsPlaying("Sampler_tank"));
        EXPECT_GE(player.time, 0.0f);
        EXPECT_LE(player.time, 7.0f);
        EXPECT_NEAR(Find("Prop")->GetTransform().LocalPosition().x, player.time, 1e-4f);  // posed at once
        earliest = std::min(earliest, player.time);
        latest = std::max(latest, player.time);
    }
    // Over thirty props, random starts between 0 and 7 s are very unlikely to lie within 3 s of
    // each other, while a fixed start would give no spread at all.
    EXPECT_GT(latest - earliest, 3.0f);  // copies do not move in step
}

}  // namespace
