/*
 * Drives a character's locomotion and its third-person camera together and checks where they end
 * up. Movement input goes to CharacterLocomotion, which moves the character and writes Moving and
 * Speed to an animation table or an engine Animator. The camera follows the character and in turn
 * supplies the heading that "forward" is measured against. Later tests send mouse, stick and key
 * events through CharacterInput to the camera, after loading the project's input mapping. Time
 * moves only in Step(), at 60 frames a second, so distances follow from speed and frame count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "packages/character/AnimationParameters.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/LookSettings.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/inputmap/InputMappingManager.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

class LocomotionCameraTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Floor();
        player = Character("Player", Vector3(0, 0, 0));
        locomotion = player->GetComponent<CharacterLocomotion>();
        animation = player->AddComponent<AnimationParameterTable>();
        Step(2);
    }
    Vector3 Position() const { return player->GetTransform().Position(); }
    // Creates a camera that already follows the player. Tests adjust its fields before stepping,
    // so the first frame they check runs with their values.
    ThirdPersonCamera* Camera() {
        auto* o = SceneObject::Create("Camera");
        auto* cam = o->AddComponent<ThirdPersonCamera>();
        cam->SetTarget(player);
        return cam;
    }

    SceneObject* player = nullptr;
    CharacterLocomotion* locomotion = nullptr;
    AnimationParameterTable* animation = nullptr;
};

TEST_F(LocomotionCameraTest, WalksRunsTurnsAndWritesMovingAndSpeed) {
    EXPECT_FALSE(animation->GetBool("Moving"));
    locomotion->SetMoveInput(Vector2(0, 1));
    Step(60);
    EXPECT_NEAR(Position().z, 2.0f, 0.1f);  // walk speed 2 m/s
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    EXPECT_TRUE(locomotion->IsGrounded());
    EXPECT_TRUE(animation->GetBool("Moving"));
    // Speed is 0 for a walk as well as for standing still, and 1 for a run. Moving is what tells a
    // walk from a stop, so both parameters are needed.
    EXPECT_NEAR(animation->GetFloat("Speed"), 0.0f, 0.05f);

    // Running to the right: faster, facing the movement, Speed at 1.
    locomotion->SetRunning(true);
    locomotion->SetMoveInput(Vector2(1, 0));
    // Measured from here, as the walk above has already moved the character. One second at the
    // running speed of 5 then gives 5 metres.
    const float x0 = Position().x;
    Step(60);
    EXPECT_NEAR(Position().x - x0, 5.0f, 0.2f);
    EXPECT_NEAR(animation->GetFloat(CharacterLocomotion::SPEED_PARAMETER), 1.0f, 0.05f);
    // A yaw of 90 degrees faces along positive x, the direction of the movement.
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90.0f, 1.0f);

    locomotion->SetMoveInput(Vector2());
    Step(1);
    EXPECT_FALSE(animation->GetBool("Moving"));
    EXPECT_EQ(animation->GetFloat("Speed"), 0.0f);
}

TEST_F(LocomotionCameraTest, EngineAnimatorBelowTheCharacterGetsTheParametersItDeclares) {
    auto* walker = Character("Walker", Vector3(5, 0, 0));
    auto* model = SceneObject::Create("Model", walker);
    auto* animator = model->AddComponent<Animator>();
    animator->AddParameter("Moving", AnimatorParameterType::Bool);
    animator->AddParameter("Speed", AnimatorParameterType::Float);
    auto* plain = Character("Plain", Vector3(-5, 0, 0));
    // This Animator must be passed over without a complaint, which the log check below confirms by
    // finding no mention of "Moving".
    SceneObject::Create("Model", plain)->AddComponent<Animator>();  // declares nothing

    auto* walking = walker->GetComponent<CharacterLocomotion>();
    walking->SetRunning(true);
    walking->SetMoveInput(Vector2(0, 1));
    plain->GetComponent<CharacterLocomotion>()->SetMoveInput(Vector2(0, 1));
    Step(30);
    EXPECT_TRUE(animator->GetBool("Moving"));
    EXPECT_NEAR(animator->GetFloat(Animator::StringToHash("Speed")), 1.0f, 0.05f);
    // The constant has to match the Animator's own hash of the name. If the two came apart, a
    // write through the constant would miss the declared parameter.
    EXPECT_EQ(static_cast<uint32_t>(CharacterLocomotion::MOVING_PARAMETER), Animator::StringToHash("Moving"));
    EXPECT_FALSE(log_.Contains("Moving"));
    walking->SetMoveInput(Vector2());
    Step(1);
    EXPECT_FALSE(animator->GetBool("Moving"));
}

TEST_F(LocomotionCameraTest, JumpRisesToItsHeightWithTheCharactersOwnGravity) {
    locomotion->Jump();
    float peak = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Step(1);
        // The top of the jump falls between two checks of the final state, so the highest y is
        // tracked frame by frame. The 90 frames also leave time to land before the next jump.
        peak = std::max(peak, Position().y);
    }
    EXPECT_NEAR(peak, locomotion->jumpHeight, 0.1f);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);

    // Doubled gravity: the same jump height is still reached (it is a height, not a speed).
    locomotion->gravityMultiplier = 2.0f;
    // Since v² = 2gh, doubling the gravity means a launch speed about 1.41 times higher for the
    // same height. A fixed launch speed would reach only half of it. The rise is shorter too, so
    // 60 frames are enough to see the peak.
    locomotion->Jump();
    peak = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Step(1);
        peak = std::max(peak, Position().y);
    }
    EXPECT_NEAR(peak, locomotion->jumpHeight, 0.1f);
}

TEST_F(LocomotionCameraTest, DeadCharacterStopsWalking) {
    locomotion->SetMoveInput(Vector2(0, 1));
    Step(10);
    player->GetComponent<CharacterHealth>()->Kill();
    // The move input is still held at this point, so only the death can stop the character. Left
    // walking at 2 m/s, it would cover about a metre in these 30 frames.
    const Vector3 at = Position();
    Step(30);
    EXPECT_NEAR((Position() - at).Magnitude(), 0.0f, 0.01f);
    EXPECT_FALSE(animation->GetBool("Moving"));
}

TEST_F(LocomotionCameraTest, CameraFollowsBehindAndGivesTheHeading) {
    ThirdPersonCamera* cam = Camera();
    // Without follow smoothing the camera sits exactly on its place each frame, which allows the
    // tight tolerance below.
    cam->followSmoothTime = 0.0f;
    Step(1);
    // The distance is split by the pitch into a level part and a height. With a distance of 4 and
    // a pitch of 30 degrees, for example, the camera would be 3.46 back and 2 up, measured from a
    // point 1.6 above the feet.
    const float back = cam->distance * std::cos(cam->pitch * MathUtil::DEG2RAD);
    const float up = cam->distance * std::sin(cam->pitch * MathUtil::DEG2RAD);
    EXPECT_TRUE(Approximately(cam->GetTransform().Position(), Vector3(0, 1.6f + up, -back), 1e-3f));
    // The camera looks down at an angle, yet the heading stays level, so looking down doesn't slow
    // the walk or push it into the ground.
    EXPECT_TRUE(Approximately(locomotion->HeadingForward(), Vector3::Forward(), 1e-3f));

    locomotion->SetMoveInput(Vector2(0, 1));
    Step(60);
    EXPECT_NEAR(cam->GetTransform().Position().z, Position().z - back, 1e-3f);

    // Turning the camera turns what "forward" means for the character.
    cam->AddLook(90.0f, 0.0f);
    Step(1);
    EXPECT_TRUE(Approximately(locomotion->HeadingForward(), Vector3::Right(), 1e-3f));
    const float x0 = Position().x;
    Step(30);
    EXPECT_NEAR(Position().x - x0, 1.0f, 0.1f);

    // Pitch stays within its limits.
    cam->AddLook(0.0f, 500.0f);
    Step(1);
    // Compared exactly, because a clamped value is the limit itself and not merely close to it.
    EXPECT_EQ(cam->pitch, cam->maxPitch);
}

TEST_F(LocomotionCameraTest, TheLookSettingsSourceScalesAndInvertsTheMouseLook) {
    ASSERT_TRUE(inputmap::InputMappingManager::Map().LoadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json").Clean());
    player->AddComponent<CharacterInput>();
    Cursor::SetLockMode(CursorLockMode::Locked);  // the mouse looks only then
    ThirdPersonCamera* cam = Camera();
    Step(1);
    // The camera's turn for the same mouse motion: yaw and pitch, once the smoothing has settled.
    auto turn = [&](LookSettings settings) {
        // The settings are captured by value, since the source outlives this call and is still
        // asked while later frames run.
        LookSettings::SetSource([settings] { return settings; });
        cam->yaw = 0.0f;
        cam->pitch = 0.0f;
        // Drops whatever smoothing is left from the previous run, so each measurement starts from
        // rest at zero yaw and pitch.
        cam->Snap();
        for (int i = 0; i < 5; ++i) {
            InputDevices::QueueMouseMotion(20, 10);
            Step(1);
        }
        Step(30);
        // Moving the mouse by a positive y lowers the pitch. The sign is flipped so that a plain
        // turn is positive on both axes and the factors below can be applied directly.
        return Vector2(MathUtil::DeltaAngle(0.0f, cam->yaw), -cam->pitch);
    };
    const Vector2 plain = turn({});
    // Guards the comparisons that follow: if the plain turn were zero, every factor times it would
    // be zero as well and the cases would prove nothing.
    ASSERT_GT(plain.x, 5.0f);
    ASSERT_GT(plain.y, 2.0f);
    struct Case {
        LookSettings settings;
        Vector2 factor;
    };
    // The fields are invert horizontal, invert vertical and sensitivity, and they combine:
    // inverted vertical at 0.5 gives the factors 0.5 and -0.5. A negative sensitivity counts as
    // zero rather than turning the look around, and one that isn't a number counts as 1.
    const Case cases[] = {{{false, false, 0.5f}, {0.5f, 0.5f}},
                          {{false, false, 1.5f}, {1.5f, 1.5f}},
                          {{true, false, 1.0f}, {-1.0f, 1.0f}},
                          {{false, true, 0.5f}, {0.5f, -0.5f}},
                          {{false, false, -2.0f}, {0.0f, 0.0f}},
                          {{false, false, NAN}, {1.0f, 1.0f}}};
    for (const Case& c : cases) {
        const Vector2 turned = turn(c.settings);
        EXPECT_NEAR(turned.x, plain.x * c.factor.x, 0.01f) << c.settings.sensitivity;
        EXPECT_NEAR(turned.y, plain.y * c.factor.y, 0.01f) << c.settings.sensitivity;
    }
    // With no source set, the look must equal the one with default settings.
    LookSettings::SetSource({});
    EXPECT_NEAR(turn({}).x, plain.x, 0.01f);
}

// A free cursor points at menus and buttons: moving it there must not turn the camera, not even
// in the frame whose click locks it for play. The right stick turns it either way.
TEST_F(LocomotionCameraTest, TheMouseTurnsTheCameraOnlyOnceTheCursorIsLockedAndTheStickAlways) {
    ASSERT_TRUE(inputmap::InputMappingManager::Map().LoadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json").Clean());
    InputDevices::ConnectJoystick(1, "Pad", JoystickKind::XboxOne);
    player->AddComponent<CharacterInput>();
    ThirdPersonCamera* cam = Camera();
    // Without smoothing a turn shows in full within its own frame and can't run on into the next
    // case.
    cam->smoothingTime = 0.0f;
    Step(1);
    struct Case {
        const char* what;
        CursorLockMode before;  // for the frame before
        CursorLockMode during;  // set while the frame's input is handled
        bool stick;             // the right stick rather than the mouse
        bool turns;
    };
    const Case cases[] = {{"mouse, locked", CursorLockMode::Locked, CursorLockMode::Locked, false, true},
                          {"mouse, free", CursorLockMode::None, CursorLockMode::None, false, false},
                          {"mouse, confined", CursorLockMode::Confined, CursorLockMode::Confined, false, false},
                          {"mouse, locked by this frame's click", CursorLockMode::None, CursorLockMode::Locked, false, false},
                          {"stick, free", CursorLockMode::None, CursorLockMode::None, true, true},
                          {"stick, locked", CursorLockMode::Locked, CursorLockMode::Locked, true, true}};
    for (const Case& c : cases) {
        // The frame stepped here fixes the state the camera knows from before. The mode is set
        // again only after the input is queued, which imitates a click that locks the cursor in
        // the same frame as the motion.
        Cursor::SetLockMode(c.before);
        Step(1);
        const float yaw0 = cam->yaw;
        if (c.stick) {
            InputDevices::SetJoystickAxis(1, GamepadAxis::RightStickX, 1.0f);
        } else {
            // Both the pointer's position and its relative motion are sent, so neither may turn
            // the camera while the cursor is free.
            InputDevices::QueueMouseMove(300, 200);
            InputDevices::QueueMouseMotion(40, 0);
        }
        Cursor::SetLockMode(c.during);
        Step(1);
        EXPECT_EQ(std::fabs(MathUtil::DeltaAngle(yaw0, cam->yaw)) > 0.5f, c.turns) << c.what;
        // Centres the stick and lets a frame pass, so the next case doesn't start with a turn
        // still going on.
        InputDevices::SetJoystickAxis(1, GamepadAxis::RightStickX, 0.0f);
        Step(1);
    }
}

// The change-view action (V) switches to the alternate distance and back; without one it does
// nothing.
TEST_F(LocomotionCameraTest, TheChangeViewActionSwitchesToTheAlternateDistanceAndBack) {
    ASSERT_TRUE(inputmap::InputMappingManager::Map().LoadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json").Clean());
    player->AddComponent<CharacterInput>();
    ThirdPersonCamera* cam = Camera();
    // The key is released again after one frame, so each call is a separate press and switches the
    // view once.
    auto pressV = [&] {
        InputDevices::QueueKey(Key::V, true);
        Step(1);
        InputDevices::QueueKey(Key::V, false);
        Step(60);  // the camera eases out to a longer distance
    };
    Step(1);
    pressV();
    EXPECT_FLOAT_EQ(cam->CurrentDistance(), cam->distance);  // no alternate distance set
    cam->alternateDistance = 2.5f;
    // Each press toggles: 2.5 is the alternate distance and 4.0 the camera's default one.
    for (float expected : {2.5f, 4.0f, 2.5f}) {
        pressV();
        EXPECT_NEAR(cam->CurrentDistance(), expected, 1e-3f);
    }
}

TEST_F(LocomotionCameraTest, SmoothedFollowCatchesUpAndWallsPullTheCameraIn) {
    ThirdPersonCamera* cam = Camera();
    Step(1);
    locomotion->SetMoveInput(Vector2(0, 1));
    Step(30);
    locomotion->SetMoveInput(Vector2());
    // Read before another frame runs, while the smoothed pivot still trails the player's last
    // position.
    const float lagging = Position().z - cam->Pivot().z;
    EXPECT_GT(lagging, 0.0f);
    Step(60);
    EXPECT_NEAR(cam->Pivot().z, Position().z, 0.01f);
    EXPECT_NEAR(cam->CurrentDistance(), cam->distance, 1e-3f);

    auto* wall = SceneObject::Create("Wall");
    // Two metres behind the player, the wall cuts the line to a camera that would otherwise sit 4
    // away. Its near face is 1.9 back, a little more along the tilted line, hence the limit of
    // 2.5.
    wall->GetTransform().SetPosition(Position() + Vector3(0, 2, -2));
    wall->AddComponent<BoxCollider>()->size = Vector3(6, 6, 0.2f);
    wall->GetComponent<BoxCollider>()->Refresh();
    Step(2);
    EXPECT_LT(cam->CurrentDistance(), 2.5f);
    // The camera has to stay on the player's side of the wall; being closer alone wouldn't prove
    // that.
    EXPECT_GT(cam->GetTransform().Position().z, wall->GetTransform().Position().z);

    World::Get().DestroyImmediate(wall);
    // The way back out is eased, so it gets a second to reach the full distance.
    Step(60);
    EXPECT_NEAR(cam->CurrentDistance(), cam->distance, 1e-3f);
}

TEST_F(LocomotionCameraTest, TheShoulderOffsetPutsTheCameraToTheRightUnlessAWallIsThere) {
    ThirdPersonCamera* cam = Camera();
    cam->shoulderOffset = 0.8f;
    Step(30);
    const Vector3 right = cam->GetTransform().Right();
    const Vector3 fromPivot = cam->GetTransform().Position() - cam->Pivot();
    // The dot product picks out the sideways part alone, since the backward distance is at right
    // angles to it. CurrentDistance() therefore stays at the full distance despite the offset.
    EXPECT_NEAR(Vector3::Dot(fromPivot, right), 0.8f, 1e-3f);
    EXPECT_NEAR(cam->CurrentDistance(), cam->distance, 1e-3f);

    auto* wall = SceneObject::Create("Wall");
    // The wall stands between the pivot and the shoulder position, at 0.5 of the 0.8 offset. It
    // takes the camera's rotation so that its thin side lies along the camera's right, which puts
    // the near face at 0.45.
    wall->GetTransform().SetPosition(cam->Pivot() + right * 0.5f);
    wall->AddComponent<BoxCollider>()->size = Vector3(0.1f, 6, 6);
    wall->GetTransform().SetRotation(cam->GetTransform().Rotation());
    wall->GetComponent<BoxCollider>()->Refresh();
    Step(2);
    // The camera's right is read again here, as the camera has moved since the first measurement.
    const float side = Vector3::Dot(cam->GetTransform().Position() - cam->Pivot(), cam->GetTransform().Right());
    EXPECT_LT(side, 0.5f);
}

}  // namespace
}  // namespace character::testing
