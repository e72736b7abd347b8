/*
 * Tests named axes and buttons on top of raw device state. Each test feeds in device input, calls
 * BeginFrame to make it current, and then reads the result by name.
 */
#include "engine/input/InputAxes.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputDevices.h"

namespace engine {
namespace {

class InputAxesTest : public ::testing::Test {
protected:
    // Device state is shared by the whole process, so a pad or held key from one test would
    // otherwise reach the next.
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

TEST_F(InputAxesTest, KeysWinOverTheStickWhichHasADeadZone) {
    InputDevices::ConnectJoystick(1, "Pad", JoystickKind::XboxOne);
    InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickX, 0.15f);
    InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickY, 0.1f);
    InputDevices::BeginFrame();
    EXPECT_FLOAT_EQ(InputAxes::GetAxis("Horizontal"), 0.0f);

    InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickX, -1.0f);
    InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickY, 0.0f);
    InputDevices::BeginFrame();
    EXPECT_FLOAT_EQ(InputAxes::GetAxis("Horizontal"), -1.0f);

    // The stick is still fully left here, so a result of 1 shows that the key replaces the stick's
    // value; adding them would give 0.
    InputDevices::QueueKey(Key::D, true);
    InputDevices::QueueKey(Key::UpArrow, true);
    InputDevices::BeginFrame();
    EXPECT_FLOAT_EQ(InputAxes::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(InputAxes::GetAxis("Vertical"), 1.0f);
}

TEST_F(InputAxesTest, MouseJumpAndUnknownNames) {
    InputDevices::QueueMouseMotion(20, -10);
    InputDevices::QueueWheel(-1);
    InputDevices::QueueKey(Key::Space, true);
    InputDevices::BeginFrame();
    // Mouse motion is scaled by 0.1, so 20 becomes 2 and -10 becomes -1, while the wheel passes
    // through unscaled.
    EXPECT_FLOAT_EQ(InputAxes::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(InputAxes::GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(InputAxes::GetAxis("Mouse ScrollWheel"), -1.0f);
    EXPECT_TRUE(InputAxes::GetButtonDown("Jump"));

    LogCapture capture;
    // The name must stay misspelt, since the correct spelling is a known axis. An unknown name
    // reads as neutral, and the two lookups log one message between them.
    EXPECT_FLOAT_EQ(InputAxes::GetAxis("Horizonal"), 0.0f);
    EXPECT_FALSE(InputAxes::GetButton("Horizonal"));
    EXPECT_EQ(capture.Count("Horizonal"), 1u);
}

}  // namespace
}  // namespace engine
