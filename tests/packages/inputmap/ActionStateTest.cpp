/*
 * Runs scripted keyboard, mouse, gamepad and touch input through the shipped input map and checks
 * what the player's actions report. Input is queued or set first, Frame() then passes it through
 * the devices to the manager, and the reads that follow describe that one frame. Down and up
 * states last a single frame, while held states and axes follow the sources that are still active.
 * The fixture loads the map again for each test, so a key left down in one test does not reach the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "InputMapFixture.h"
#include "engine/core/Log.h"
#include "packages/inputmap/Actions.h"
#include "packages/inputmap/TouchControls.h"

namespace inputmap::testing {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::InputDevices;
using engine::Key;

using ActionStateTest = InputMapFixture;

TEST_F(ActionStateTest, ShippedMapFeedsEveryActionAndThePlayersExist) {
    // Collected over all maps of the configuration, so an action passes if at least one binding
    // names it, whatever the device or player.
    std::set<int> mapped;
    for (const ControllerMap& map : manager.Config().maps) {
        for (const Binding& b : map.bindings) mapped.insert(b.action);
    }
    for (const ActionInfo& action : AllActions()) EXPECT_TRUE(mapped.contains(action.id)) << action.name;
    // Ids are not indexes: there are 48 actions, yet HoverBackward has id 53 and 14 belongs to no
    // action.
    EXPECT_EQ(AllActions().size(), 48u);
    EXPECT_EQ(FindAction("UI_MenuVertical")->id, 39);
    EXPECT_EQ(ActionName(53), "HoverBackward");
    EXPECT_EQ(FindAction(14), std::nullopt);

    // ASSERT ends the test on null, because the next line dereferences the result.
    ASSERT_NE(manager.GetPlayer(9999999), nullptr);
    EXPECT_EQ(manager.GetPlayer(9999999)->Name(), "System");
    EXPECT_EQ(manager.GetPlayer("Player0"), &player());
}

TEST_F(ActionStateTest, ButtonStatesFollowTheFrames) {
    InputDevices::QueueKey(Key::Space, true);
    Frame();
    EXPECT_TRUE(player().GetButtonDown(Actions::Jump));
    EXPECT_TRUE(player().GetButton(Actions::Jump));
    EXPECT_FALSE(player().GetButtonUp(Actions::Jump));
    EXPECT_TRUE(player().GetButtonDown("Jump"));

    Frame();
    EXPECT_FALSE(player().GetButtonDown(Actions::Jump));
    EXPECT_TRUE(player().GetButton(Actions::Jump));

    // A second source for the same action keeps it held while the first lets go.
    InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::XboxOne);
    // The pad press and the key release arrive in the same frame, so Jump has a source both before
    // and after it and no release is reported. The up state comes only once the pad lets go as
    // well.
    InputDevices::QueueJoystickButton(1, GamepadButton::South, true);
    InputDevices::QueueKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(player().GetButton(Actions::Jump));
    EXPECT_FALSE(player().GetButtonUp(Actions::Jump));

    InputDevices::QueueJoystickButton(1, GamepadButton::South, false);
    Frame();
    EXPECT_TRUE(player().GetButtonUp(Actions::Jump));
    EXPECT_FALSE(player().GetButton(Actions::Jump));

    Frame();
    EXPECT_FALSE(player().GetButtonUp(Actions::Jump));
}

// Both edges are reported although the button is already up when the frame is read, so a quick
// click between two frames is not lost. A reader that polls only GetButton would miss it.
TEST_F(ActionStateTest, TapWithinOneFrameIsPressedAndReleased) {
    InputDevices::QueueMouseButton(0, true);
    InputDevices::QueueMouseButton(0, false);
    Frame();
    EXPECT_TRUE(player().GetButtonDown(Actions::Fire1));
    EXPECT_TRUE(player().GetButtonUp(Actions::Fire1));
    EXPECT_FALSE(player().GetButton(Actions::Fire1));
    Frame();
    EXPECT_FALSE(player().GetButtonDown(Actions::Fire1));
    EXPECT_FALSE(player().GetButtonUp(Actions::Fire1));
}

TEST_F(ActionStateTest, UnknownActionsReadAsRest) {
    engine::LogCapture capture;
    // Space stays down for the whole test, so the reads below return rest while a real action,
    // Jump, is active.
    InputDevices::QueueKey(Key::Space, true);
    Frame();
    for (int id : {-1, 1, 14, 54, 9999999}) {
        EXPECT_FALSE(player().GetButton(id));
        EXPECT_FALSE(player().GetButtonDown(id));
        EXPECT_EQ(player().GetAxis(id), 0.0f);
    }
    EXPECT_TRUE(capture.Lines().empty());  // -1 is a designer's "no action": nothing to report

    EXPECT_FALSE(player().GetButton("Jumpp"));
    EXPECT_FALSE(player().GetButtonDown("Jumpp"));
    // Two reads with the misspelled name leave one log line, so polling a wrong name every frame
    // does not flood the log.
    EXPECT_EQ(capture.Count("Jumpp"), 1u);

    // The System player has no maps in the shipped configuration.
    EXPECT_FALSE(manager.GetPlayer(Players::System)->GetButton(Actions::Jump));
}

TEST_F(ActionStateTest, KeyPairsMakeAxes) {
    struct Case {
        std::vector<Key> held;
        float horizontal;
    };
    // Opposite keys cancel: A and D give -1 + 1 = 0. Keys on the same side do not add up: D with
    // RightArrow gives 1, not 2.
    const std::vector<Case> cases = {
        {{}, 0.0f}, {{Key::D}, 1.0f}, {{Key::A}, -1.0f}, {{Key::A, Key::D}, 0.0f}, {{Key::D, Key::RightArrow}, 1.0f},
    };
    for (const Case& c : cases) {
        for (Key key : c.held) InputDevices::QueueKey(key, true);
        Frame();
        EXPECT_FLOAT_EQ(player().GetAxis(Actions::Horizontal), c.horizontal) << c.held.size();
        // An axis action counts as held in either direction, so A with its -1 reads as pressed,
        // while the cancelled pair does not.
        EXPECT_EQ(player().GetButton(Actions::Horizontal), c.horizontal != 0.0f);
        // The keys go up in a frame of their own, so the next case starts from rest.
        for (Key key : c.held) InputDevices::QueueKey(key, false);
        Frame();
    }
}

TEST_F(ActionStateTest, SticksUseARadialDeadZone) {
    InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::XboxOne);
    struct Case {
        float x, y;
        float horizontal;  // expected, after the 0.2 radial zone and rescale
        float vertical;
    };
    // Both axes are at 0.22, so the length is about 0.3111. The zone takes off 0.2 and rescales:
    // 0.1111 / 0.8 = 0.1389, which is 0.0982 on each axis. A separate zone per axis would give
    // (0.22 - 0.2) / 0.8 = 0.025 instead.
    const float diagonal = (0.2f * std::sqrt(2.0f) * 1.1f - 0.2f) / 0.8f / std::sqrt(2.0f);
    const std::vector<Case> cases = {
        {0.15f, 0.10f, 0.0f, 0.0f},                                     // inside the zone
        {1.0f, 0.0f, 1.0f, 0.0f},                                       // full tilt stays 1
        {-0.6f, 0.0f, -0.5f, 0.0f},                                     // rescaled from the zone's edge
        {0.2f * 1.1f, 0.2f * 1.1f, diagonal, diagonal},                 // each axis inside, length outside
        {0.0f, -0.19f, 0.0f, 0.0f},
    };
    // Both axes are written in every case, because an axis keeps its value until it is set again.
    for (const Case& c : cases) {
        InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickX, c.x);
        InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickY, c.y);
        Frame();
        EXPECT_NEAR(player().GetAxis(Actions::Horizontal), c.horizontal, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(player().GetAxis(Actions::Vertical), c.vertical, 1e-5f) << c.x << "," << c.y;
    }

    // Triggers: a light touch is nothing, a full pull holds the button.
    InputDevices::SetJoystickAxis(1, GamepadAxis::RightTrigger, 0.15f);
    Frame();
    EXPECT_FALSE(player().GetButton(Actions::Fire1));
    EXPECT_EQ(player().GetAxis(Actions::Fire1), 0.0f);
    InputDevices::SetJoystickAxis(1, GamepadAxis::RightTrigger, 1.0f);
    Frame();
    EXPECT_TRUE(player().GetButtonDown(Actions::Fire1));
}

TEST_F(ActionStateTest, DevicesCombineAndHalfAxesPressButtons) {
    InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::XboxOne);
    InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickX, 0.6f);
    InputDevices::QueueKey(Key::A, true);
    InputDevices::SetJoystickAxis(1, GamepadAxis::RightStickY, -1.0f);
    InputDevices::QueueMouseMotion(30.0f, 0.0f);
    Frame();
    // The pad gives 0.6 and the key -1, and the larger magnitude is taken whole. Adding them would
    // give -0.4.
    EXPECT_FLOAT_EQ(player().GetAxis(Actions::Horizontal), -1.0f);  // the input pushed further wins
    // The stick at -1 reads as +1 on the action for that half of the axis, and the action for the
    // other half stays at exactly 0.
    EXPECT_FLOAT_EQ(player().GetAxis(Actions::UI_ScrollDown), 1.0f);
    EXPECT_TRUE(player().GetButtonDown(Actions::UI_ScrollDown));
    EXPECT_EQ(player().GetAxis(Actions::UI_ScrollUp), 0.0f);
    EXPECT_FLOAT_EQ(player().GetAxis(Actions::Mouse_X), 3.0f);  // mouse delta * 0.1, unbounded

    InputDevices::QueueWheel(2.0f);
    Frame();
    EXPECT_FLOAT_EQ(player().GetAxis(Actions::Mouse_ScrollWheel), 2.0f);
    EXPECT_TRUE(player().GetButton(Actions::UI_ScrollUp));
    // Motion belongs to the frame it arrived in, so without new movement the axis is back at 0,
    // unlike a stick that stays tilted.
    EXPECT_EQ(player().GetAxis(Actions::Mouse_X), 0.0f);
}

TEST_F(ActionStateTest, TouchControllerFeedsActions) {
    CustomController* touch = manager.GetCustomController("TouchControls");
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(manager.GetCustomController(0), touch);
    EXPECT_EQ(touch->TypeGuid(), "c5991a18-6899-4320-8b1a-c1c45f0894c6");

    touch->SetAxisValue(TouchControls::Axis::MoveVertical, 0.75f);
    touch->SetButtonValue(TouchControls::Button::Jump, true);
    Frame();
    EXPECT_FLOAT_EQ(player().GetAxis(Actions::Vertical), 0.75f);
    EXPECT_TRUE(player().GetButtonDown(Actions::Jump));
    Frame();
    EXPECT_TRUE(player().GetButton(Actions::Jump));  // values stay until the controls change them
    touch->SetButtonValue(TouchControls::Button::Jump, false);
    Frame();
    EXPECT_TRUE(player().GetButtonUp(Actions::Jump));

    engine::LogCapture capture;
    // No axis has the id 42. Setting it twice is reported once.
    touch->SetAxisValue(42, 1.0f);
    touch->SetAxisValue(42, 1.0f);
    EXPECT_EQ(capture.Count("42"), 1u);
}

}  // namespace
}  // namespace inputmap::testing
