/*
 * Compares scripted motion with values worked out by hand: the bobbing and rocking of a hovering
 * model, and needles that turn toward a target. The two fixtures compose scene text around the
 * fields a test passes in, so a field left out keeps the component's default. Tests then step
 * frames and read the transforms, looked up by name each time because some tests reset the world
 * and build it again.
 */
#include <cmath>
#include <string>

#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "game/environment/EnvironmentFixture.h"
#include "game/gameplay/Compass.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class HoverCompassTest : public envtest::EnvironmentTest {
protected:
    // The craft (a body without gravity) and its model, floating at local (0, 2, 0).
    void Craft(const std::string& hoverFields) {
        // `hoverFields` follows a comma in the text, so it must hold at least one field and not
        // begin with a comma.
        Build(R"({"objects": [{"name": "Craft", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}],
            "children": [{"name": "Model", "position": [0, 2, 0], "rotation": [0, 90, 0], "components": [
                {"type": "HoverMovement", "_shipRb": "Craft", )" + hoverFields + "}]}]}]}");
    }
    static engine::Transform& Model() { return Find("Craft/Model")->GetTransform(); }
};

TEST_F(HoverCompassTest, ModelBobsAndRocksAroundItsStartPoseWithGameTime) {
    Craft(R"("_movementSpeed": 3.14159265, "_movementRange": 0.5, "_rotationSpeed": 3.14159265, "_rotationRange": 8)");
    // The frames add up over the loop: 1, then 31, then 60, which is one second.
    for (int frames : {1, 30, 29}) {  // t = 1/60 (nearly 0), 0.5, 60/60
        Frame(frames);
        const float t = static_cast<float>(engine::Time::GameTime());
        // With a speed of pi the phase is pi * t, so one second is half a swing, from the top at 1
        // to the bottom at -1.
        const float wave = std::cos(t * engine::MathUtil::PI);
        SCOPED_TRACE("t " + std::to_string(t));
        EXPECT_NEAR(Model().LocalPosition().y, 2.0f + 0.5f * wave, 1e-4f);
        EXPECT_NEAR(Model().LocalPosition().x, 0.0f, 1e-6f);
        // The rocking is applied after the start yaw of 90, thus around the model's own axes. The
        // pitch gets a quarter of the roll: near t = 0 that is 2 degrees against 8.
        const Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(8.0f * wave * 0.25f, 0, 8.0f * wave);
        EXPECT_TRUE(engine::Approximately(Model().LocalRotation(), expected, 0.01f));
    }
    // At t = 1 the cosine is -1: as far below the start as it was above it at t = 0.
    EXPECT_NEAR(Model().LocalPosition().y, 1.5f, 1e-3f);
}

TEST_F(HoverCompassTest, ModelFreezesOnlyWhileTheCraftMovesForwardAtOnePointOneOrMore) {
    struct Case {
        Vector3 velocity;
        bool bobs;
    };
    // The craft is not rotated, so z is its forward speed. Moving backward at 3 or sideways at 4
    // does not stop the bobbing, and neither does 0.05 forward; exactly 0.1 does.
    const Case cases[] = {{{0, 0, -3}, true}, {{4, 0, 0}, true}, {{0, 0, 0.05f}, true}, {{0, 0, 0.1f}, false}, {{0, 0, 5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.velocity.x) + " " + std::to_string(c.velocity.z));
        engine::World::Reset();
        Craft(R"("_movementSpeed": 2)");
        Frame();
        Get<engine::Rigidbody>("Craft").SetVelocity(c.velocity);
        // A frame with the new velocity passes before the height is read, so that the comparison
        // starts from the state this velocity leads to.
        Frame();
        const float before = Model().LocalPosition().y;
        Frame(10);
        // The comparison is exact on purpose: a frozen model must not move at all in the ten
        // frames.
        EXPECT_EQ(Model().LocalPosition().y != before, c.bobs);
    }
}

class PointerTest : public envtest::EnvironmentTest {
protected:
    // `fields` comes right after the Target entry, so unlike the hover fields it must be empty or
    // begin with a comma.
    void Pointer(const std::string& type, const std::string& fields, const Vector3& target) {
        engine::World::Reset();
        Build(R"({"objects": [{"name": "Target", "position": [)" + std::to_string(target.x) + ", " + std::to_string(target.y) + ", " +
              std::to_string(target.z) + R"(]}, {"name": "Needle", "position": [0, 0, 0], "components": [{"type": ")" + type +
              R"(", "Target": "Target")" + fields + "}]}]}");
    }
    static Vector3 Angles() { return Find("Needle")->GetTransform().EulerAngles(); }
};

TEST_F(PointerTest, TurnsTowardItsTargetKeepingTheChosenAxes) {
    for (const char* type : {"Compass", "CompassCamera"}) {
        SCOPED_TRACE(type);
        // Up and to the right: both yaw and pitch.
        Pointer(type, "", Vector3(10, 10, 0));
        Frame();
        EXPECT_NEAR(Angles().y, 90.0f, 0.01f);
        // The target is as high as it is far, so the pitch is 45 degrees; upward is negative, and
        // -45 reads as 315.
        EXPECT_NEAR(Angles().x, 315.0f, 0.01f);  // pitched up 45 degrees, as the engine reads it

        // Yaw only.
        Pointer(type, R"(, "RotationIntensity": [0, 1, 0])", Vector3(10, 10, 0));
        Frame();
        // The intensity multiplies the angles axis by axis: the pitch becomes 315 * 0 = 0 and the
        // yaw stays 90 * 1.
        EXPECT_NEAR(Angles().x, 0.0f, 0.01f);
        EXPECT_NEAR(Angles().y, 90.0f, 0.01f);
    }
}

TEST_F(PointerTest, ScalesTheAngleAsReadNotTheShortestTurn) {
    // Slightly to the left: a yaw that reads 350 degrees; half of it is 175, not -5.
    const float yaw = 350.0f * engine::MathUtil::DEG2RAD;
    // The sine and cosine put the target 10 units away at a yaw of 350, at about x -1.74 and z
    // 9.85.
    Pointer("Compass", R"(, "RotationIntensity": [1, 0.5, 1])", Vector3(std::sin(yaw) * 10.0f, 0, std::cos(yaw) * 10.0f));
    Frame();
    EXPECT_NEAR(Angles().y, 175.0f, 0.01f);
}

TEST_F(PointerTest, FollowsEveryFrameOrAimsOnceBeforeItsFirstFrame) {
    Pointer("Compass", "", Vector3(0, 0, 10));
    Frame();
    Find("Target")->GetTransform().SetPosition(Vector3(10, 0, 0));
    Frame();
    EXPECT_NEAR(Angles().y, 90.0f, 0.01f);

    // Without `continuous` the needle takes its aim once. A target at x -10 gives a yaw of 270,
    // which must remain after the target moves to where a following needle would read 0.
    Pointer("Compass", R"(, "continuous": false)", Vector3(-10, 0, 0));
    Frame();
    EXPECT_NEAR(Angles().y, 270.0f, 0.01f);
    Find("Target")->GetTransform().SetPosition(Vector3(0, 0, 10));
    Frame(3);
    EXPECT_NEAR(Angles().y, 270.0f, 0.01f);
}

TEST_F(PointerTest, KeepsItsRotationWithoutATargetOrOnTopOfIt) {
    // Target and needle share one position, so there is no direction to turn to. The yaw of 40 is
    // set by hand because a needle wrongly reset to zero would otherwise go unnoticed.
    Pointer("Compass", "", Vector3(0, 0, 0));
    Find("Needle")->GetTransform().SetEulerAngles(Vector3(0, 40, 0));
    Frame();
    EXPECT_NEAR(Angles().y, 40.0f, 0.01f);
    Get<game::Compass>("Needle").SetTarget(nullptr);
    Frame();
    EXPECT_NEAR(Angles().y, 40.0f, 0.01f);
}

}  // namespace
