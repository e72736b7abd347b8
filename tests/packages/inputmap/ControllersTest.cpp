/*
 * Checks how the manager tracks controllers: which one was used last, which pads exist, and
 * whether vibration gets through to the devices. Each test connects scripted pads and runs a
 * Frame() before it asks the manager about them, since the manager learns of devices there. The
 * last active controller is carried from frame to frame, so the long list of steps is one
 * continuous story and not a set of separate cases. Vibration goes the other way, from the
 * manager's pads out to the device layer, where the tests read it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InputMapFixture.h"
#include "packages/inputmap/TouchControls.h"

namespace inputmap::testing {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::InputDevices;
using engine::JoystickKind;
using engine::Key;

using ControllersTest = InputMapFixture;

// Gives "type:name", or "none" for null, so that a missing controller shows up as an ordinary
// string mismatch and not a crash.
std::string Describe(const Controller* c) {
    return c ? std::string(ControllerTypeName(c->Type())) + ":" + c->Name() : "none";
}

TEST_F(ControllersTest, LastActiveControllerFollowsRealInput) {
    InputDevices::ConnectJoystick(1, "Wireless Controller", JoystickKind::DualShock4);
    InputDevices::ConnectJoystick(2, "Xbox Wireless Controller", JoystickKind::XboxOne);
    InputDevices::ConnectJoystick(3, "Acme GamePad Pro", JoystickKind::Generic);
    InputDevices::ConnectJoystick(4, "Controller (XBOX 360 For Windows)", JoystickKind::Xbox360);
    InputDevices::ConnectJoystick(5, "DualSense Wireless Controller", JoystickKind::DualSense);
    InputDevices::QueueMouseMove(640, 360);  // the cursor's first report is no user input
    Frame();
    ASSERT_EQ(manager.LastActiveController(), nullptr);  // no input yet: nothing to report
    // Taken by reference because the steps below set values on this same object. They run before
    // the test returns, so capturing it by reference holds.
    CustomController& touch = *manager.GetCustomController(TouchControls::sourceId);

    struct Step {
        const char* what;
        std::function<void()> input;
        std::string expected;
    };
    // The order matters, as each step starts from the state the earlier ones left. W, for example,
    // is never released, and only its press counts as input. The cursor starts at 640,360: one
    // pixel each way is taken as jitter, while the next move, 19 and 9 pixels on, makes the mouse
    // active. A tilted stick keeps its pad active against a button on another pad, so the stick
    // has to return to rest before the third pad can take over.
    const std::vector<Step> steps = {
        {"key press", [] { InputDevices::QueueKey(Key::W, true); }, "Keyboard:Keyboard"},
        {"key still held is not new input", [] { InputDevices::QueueMouseMotion(2, 1); }, "Keyboard:Keyboard"},
        {"mouse jitter", [] { InputDevices::QueueMouseMove(641, 361); }, "Keyboard:Keyboard"},
        {"mouse move", [] { InputDevices::QueueMouseMove(660, 370); }, "Mouse:Mouse"},
        {"key again", [] { InputDevices::QueueKey(Key::Space, true); }, "Keyboard:Keyboard"},
        {"mouse click", [] { InputDevices::QueueMouseButton(1, true); }, "Mouse:Mouse"},
        {"touch axis at rest-ish", [&] { touch.SetAxisValue(TouchControls::Axis::LookX, 0.01f); }, "Mouse:Mouse"},
        {"touch button", [&] { touch.SetButtonValue(TouchControls::Button::Fire, true); }, "Custom:TouchControls"},
        {"touch released, nothing else", [&] { touch.SetButtonValue(TouchControls::Button::Fire, false); }, "Custom:TouchControls"},
        {"stick inside its dead zone", [] { InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickX, 0.15f); }, "Custom:TouchControls"},
        {"DualShock 4 button", [] { InputDevices::QueueJoystickButton(1, GamepadButton::East, true); }, "Joystick:Sony DualShock 4"},
        {"Xbox One stick", [] { InputDevices::SetJoystickAxis(2, GamepadAxis::RightStickY, -0.8f); }, "Joystick:Microsoft Xbox One Controller"},
        {"held stick keeps its pad against another's press",
         [] { InputDevices::QueueJoystickButton(3, GamepadButton::South, true); }, "Joystick:Microsoft Xbox One Controller"},
        {"stick back to rest", [] { InputDevices::SetJoystickAxis(2, GamepadAxis::RightStickY, 0.0f); }, "Joystick:Microsoft Xbox One Controller"},
        {"unknown pad keeps its device name", [] { InputDevices::QueueJoystickButton(3, GamepadButton::North, true); }, "Joystick:Acme GamePad Pro"},
        {"Xbox 360 trigger", [] { InputDevices::SetJoystickAxis(4, GamepadAxis::LeftTrigger, 0.9f); }, "Joystick:Microsoft Xbox 360 Controller"},
        {"DualSense", [] {
             // The trigger is still pulled from the step before. A held axis can keep its pad
             // active, as the stick did above, so it goes back to rest before the other pad is
             // pressed.
             InputDevices::SetJoystickAxis(4, GamepadAxis::LeftTrigger, 0.0f);
             InputDevices::QueueJoystickButton(5, GamepadButton::Start, true);
         }, "Joystick:Sony DualSense"},
        {"touch axis", [&] { touch.SetAxisValue(TouchControls::Axis::MoveHorizontal, -0.5f); }, "Custom:TouchControls"},
        {"DualSense again", [&] {
             // A value set on the touch controller stays until it is changed, so the axis is put
             // back to 0 in the same frame as the pad press.
             touch.SetAxisValue(TouchControls::Axis::MoveHorizontal, 0.0f);
             InputDevices::QueueJoystickButton(5, GamepadButton::South, true);
         }, "Joystick:Sony DualSense"},
        {"finger on the bare screen", [] { InputDevices::QueueTouch(0, 300, 200, engine::TouchPhase::Began); }, "Custom:TouchControls"},
        {"key while the finger rests", [] { InputDevices::QueueKey(Key::E, true); }, "Keyboard:Keyboard"},
        {"a resting finger is no new input", [] { InputDevices::QueueTouch(0, 300, 200, engine::TouchPhase::Stationary); }, "Keyboard:Keyboard"},
    };
    // Every step gets a frame of its own, so a wrong answer points to the one input that caused
    // it.
    for (const Step& step : steps) {
        step.input();
        Frame();
        EXPECT_EQ(Describe(manager.LastActiveController()), step.expected) << step.what;
    }
    // The last pad stays known while other devices take over.
    EXPECT_EQ(Describe(manager.LastActiveController(ControllerType::Joystick)), "Joystick:Sony DualSense");
    // The manager also remembers the last controller of each type, so the keyboard is still found
    // although it was not the last pad asked for.
    EXPECT_EQ(Describe(manager.LastActiveController(ControllerType::Keyboard)), "Keyboard:Keyboard");
}

TEST_F(ControllersTest, PadsComeAndGoWithTheDevices) {
    InputDevices::ConnectJoystick(1, "Wireless Controller", JoystickKind::DualShock4);
    InputDevices::ConnectJoystick(2, "", JoystickKind::Unknown);
    Frame();
    ASSERT_EQ(manager.Joysticks().size(), 2u);
    EXPECT_EQ(manager.Joysticks()[0]->Name(), "Sony DualShock 4");
    // Name() is the display name for the kind of pad, while DeviceName() keeps what the device
    // reported.
    EXPECT_EQ(manager.Joysticks()[0]->DeviceName(), "Wireless Controller");
    EXPECT_EQ(manager.Joysticks()[1]->Name(), "Gamepad");
    EXPECT_EQ(player().Joysticks().size(), 2u);

    InputDevices::QueueJoystickButton(1, GamepadButton::South, true);
    Frame();
    // Compares pointers, so it must be the very pad that FindJoystick returns and not one with an
    // equal name.
    ASSERT_EQ(manager.LastActiveController(), manager.FindJoystick(1));

    // Unplugging the last active pad leaves no stale answer behind.
    InputDevices::DisconnectJoystick(1);
    Frame();
    EXPECT_EQ(manager.LastActiveController(), nullptr);
    EXPECT_EQ(manager.LastActiveController(ControllerType::Joystick), nullptr);
    ASSERT_EQ(manager.Joysticks().size(), 1u);
    EXPECT_EQ(player().Joysticks().size(), 1u);
    EXPECT_EQ(InputDevices::JoystickNames(), (std::vector<std::string>{""}));
}

TEST_F(ControllersTest, VibrationReachesTheDevices) {
    InputDevices::ConnectJoystick(1, "Pad A", JoystickKind::XboxOne);
    InputDevices::ConnectJoystick(2, "Pad B", JoystickKind::DualShock4);
    // The last argument turns vibration off for this pad, so it reports no motors and the later
    // call on it has no effect.
    InputDevices::ConnectJoystick(3, "Cheap pad", JoystickKind::Generic, false);
    Frame();
    // The pads can be looked up only after the frame above has run, and the results are
    // dereferenced without a check.
    Joystick& a = *manager.FindJoystick(1);
    Joystick& b = *manager.FindJoystick(2);
    Joystick& cheap = *manager.FindJoystick(3);
    EXPECT_TRUE(a.SupportsVibration());
    EXPECT_EQ(a.VibrationMotorCount(), 2);
    EXPECT_FALSE(cheap.SupportsVibration());
    EXPECT_EQ(cheap.VibrationMotorCount(), 0);

    // The arguments are the motor, the strength and the seconds to run. Motor 0 gets 2 seconds and
    // motor 1 gets 1, so the two end at different times.
    a.SetVibration(0, 1.0f, 2.0f);
    a.SetVibration(1, 0.5f, 1.0f);
    b.SetVibration(1, 3.0f);  // clamped, untimed
    cheap.SetVibration(0, 1.0f, 1.0f);
    a.SetVibration(7, 1.0f);  // no such motor
    // Takes the changes made so far, so that the later call counts only what happened after this
    // point.
    InputDevices::TakeRumbleChanges();
    EXPECT_FLOAT_EQ(InputDevices::JoystickRumble(1).lowFrequency, 1.0f);
    EXPECT_FLOAT_EQ(InputDevices::JoystickRumble(1).highFrequency, 0.5f);
    // A pad has one duration for both motors, and here it is the longer one, 2 seconds.
    EXPECT_NEAR(InputDevices::JoystickRumble(1).duration, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(InputDevices::JoystickRumble(2).highFrequency, 1.0f);
    EXPECT_FALSE(InputDevices::JoystickRumble(3).IsActive(engine::Time::RealTimeSinceStart()));

    // Motors run out on real time, the shorter one first; the time scale has no say.
    engine::Time::SetTimeScale(1e-7f);
    // 0.6 + 0.6 = 1.2 seconds, which is past motor 1's one second but short of motor 0's two.
    // Counted in scaled time, almost nothing would have passed.
    Frame(0.6);
    Frame(0.6);
    EXPECT_EQ(a.GetVibration(1), 0.0f);
    EXPECT_FLOAT_EQ(a.GetVibration(0), 1.0f);
    // One entry, for pad 1, whose second motor ran out. Pad 2 keeps running and adds none.
    ASSERT_EQ(InputDevices::TakeRumbleChanges().size(), 1u);
    EXPECT_EQ(InputDevices::JoystickRumble(1).highFrequency, 0.0f);
    // 1.2 + 0.6 + 0.3 = 2.1 seconds, so now motor 0 has run out too.
    Frame(0.6);
    Frame(0.3);
    EXPECT_EQ(a.GetVibration(0), 0.0f);
    EXPECT_FALSE(InputDevices::JoystickRumble(1).IsActive(engine::Time::RealTimeSinceStart()));
    EXPECT_FLOAT_EQ(b.GetVibration(1), 1.0f);  // untimed: still going

    // Starts a motor again on the first pad, so that the stop has two running pads to silence.
    a.SetVibration(0, 0.7f);
    manager.StopAllVibration();
    for (int id : {1, 2, 3}) {
        EXPECT_FALSE(InputDevices::JoystickRumble(id).IsActive(engine::Time::RealTimeSinceStart())) << id;
    }
    EXPECT_EQ(a.GetVibration(0), 0.0f);
    EXPECT_EQ(b.GetVibration(1), 0.0f);
}

}  // namespace
}  // namespace inputmap::testing
