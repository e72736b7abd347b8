/*
 * Drives the process-wide input state the way a platform backend and a frame loop would, and
 * checks what a reader gets back. Queued events, connections and axis values wait until BeginFrame
 * turns them into the state of one frame, and the getters answer from that state until the next
 * BeginFrame. Rumble runs the other way: a request is accepted or refused at once and handed out
 * through TakeRumbleChanges. The state is static and outlives a test, so the fixture clears it
 * around each body.
 */
#include "engine/input/InputDevices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// InputDevices keeps static state, so a held key or connected pad would leak into later tests of
// the same process. Resetting before and after also protects tests that do not use this fixture.
class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

// Expected GetKey, GetKeyDown and GetKeyUp answers. They are independent: a quick tap is down and
// up without being held.
struct Frame {
    bool held, down, up;
};

// Reads a key over a few frames; each step lists the events queued before that frame.
TEST_F(InputDevicesTest, KeyStatesHoldForTheWholeFrame) {
    struct Case {
        const char* what;
        std::vector<std::vector<bool>> events;  // per frame, the down/up events in order
        std::vector<Frame> expected;
    };
    // held is the state after the frame's last event, while down and up record that a change
    // happened at some point in it. So {true, false} on a released key ends not held with both
    // edges set, and {false, true} on a held key ends held with both edges set. An event that
    // changes nothing sets no edge.
    const std::vector<Case> cases = {
        {"press, hold, release", {{true}, {}, {false}, {}},
         {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        {"tap within one frame", {{true, false}, {}},
         {{false, true, true}, {false, false, false}}},
        {"release and press again within one frame", {{true}, {false, true}, {}},
         {{true, true, false}, {true, true, true}, {true, false, false}}},
        {"key repeat while held changes nothing", {{true}, {true, true}},
         {{true, true, false}, {true, false, false}}},
        {"stray release", {{false}}, {{false, false, false}}},
    };
    for (const Case& c : cases) {
        // The third case ends with W held; without this reset the next case's first press would
        // count as a repeat and GetKeyDown would read false.
        InputDevices::Reset();
        for (size_t f = 0; f < c.events.size(); ++f) {
            for (bool down : c.events[f]) InputDevices::QueueKey(Key::W, down);
            InputDevices::BeginFrame();
            // Asking twice gives the same answer: reading never consumes the frame's state.
            for (int read = 0; read < 2; ++read) {
                EXPECT_EQ(InputDevices::GetKey(Key::W), c.expected[f].held) << c.what << " frame " << f;
                EXPECT_EQ(InputDevices::GetKeyDown(Key::W), c.expected[f].down) << c.what << " frame " << f;
                EXPECT_EQ(InputDevices::GetKeyUp(Key::W), c.expected[f].up) << c.what << " frame " << f;
            }
        }
    }
}

TEST_F(InputDevicesTest, EventsWaitForTheNextFrame) {
    InputDevices::QueueKey(Key::Space, true);
    InputDevices::QueueMouseButton(1, true);
    EXPECT_FALSE(InputDevices::GetKey(Key::Space));
    EXPECT_FALSE(InputDevices::GetMouseButton(1));
    InputDevices::BeginFrame();
    EXPECT_TRUE(InputDevices::GetKeyDown(Key::Space));
    EXPECT_TRUE(InputDevices::AnyKeyDown());
    EXPECT_TRUE(InputDevices::GetMouseButtonDown(1));
    EXPECT_FALSE(InputDevices::GetMouseButton(0));
    EXPECT_FALSE(InputDevices::GetMouseButton(7));  // out of range reads false
}

TEST_F(InputDevicesTest, MouseDeltaAndWheelAreSummedPerFrame) {
    InputDevices::QueueMouseMove(100, 100);
    InputDevices::BeginFrame();
    EXPECT_EQ(InputDevices::MouseDelta(), (InputVector2{0, 0}));  // where it starts, not a movement
    InputDevices::QueueMouseMove(110, 95);
    InputDevices::QueueMouseMove(120, 90);
    InputDevices::QueueMouseMotion(3, 0);  // relative motion moves the delta, not the position
    InputDevices::QueueWheel(1);
    InputDevices::QueueWheel(2);
    InputDevices::BeginFrame();
    EXPECT_EQ(InputDevices::MousePosition(), (InputVector2{120, 90}));
    // Measured from the previous frame's position plus the relative motion: 120 - 100 + 3 = 23 and
    // 90 - 100 = -10.
    EXPECT_EQ(InputDevices::MouseDelta(), (InputVector2{23, -10}));
    EXPECT_FLOAT_EQ(InputDevices::MouseWheel(), 3.0f);
    InputDevices::BeginFrame();
    EXPECT_EQ(InputDevices::MouseDelta(), (InputVector2{0, 0}));
    EXPECT_FLOAT_EQ(InputDevices::MouseWheel(), 0.0f);
}

TEST_F(InputDevicesTest, TouchPhasesFollowTheFinger) {
    InputDevices::QueueTouch(4, 10, 10, TouchPhase::Began);
    InputDevices::QueueTouch(4, 12, 10, TouchPhase::Moved);  // still reads Began on its first frame
    InputDevices::BeginFrame();
    ASSERT_EQ(InputDevices::Touches().size(), 1u);
    EXPECT_EQ(InputDevices::Touches()[0].phase, TouchPhase::Began);

    InputDevices::BeginFrame();
    EXPECT_EQ(InputDevices::Touches()[0].phase, TouchPhase::Stationary);

    InputDevices::QueueTouch(4, 20, 15, TouchPhase::Moved);
    InputDevices::BeginFrame();
    EXPECT_EQ(InputDevices::Touches()[0].phase, TouchPhase::Moved);
    // The delta starts at (12, 10), so the Moved event hidden behind Began still updated the
    // position: 20 - 12 = 8 and 15 - 10 = 5.
    EXPECT_EQ(InputDevices::Touches()[0].delta, (InputVector2{8, 5}));

    InputDevices::QueueTouch(4, 20, 15, TouchPhase::Ended);
    InputDevices::QueueTouch(9, 1, 1, TouchPhase::Canceled);  // never began: ignored
    InputDevices::BeginFrame();
    ASSERT_EQ(InputDevices::Touches().size(), 1u);
    EXPECT_EQ(InputDevices::Touches()[0].phase, TouchPhase::Ended);
    // A lifted finger stays readable for the one frame that reports Ended, then leaves the list.
    InputDevices::BeginFrame();
    EXPECT_TRUE(InputDevices::Touches().empty());
}

TEST_F(InputDevicesTest, JoystickNamesFollowConnections) {
    InputDevices::ConnectJoystick(3, "Wireless Controller", JoystickKind::DualShock4);
    InputDevices::ConnectJoystick(7, "Pad B", JoystickKind::Generic);
    EXPECT_TRUE(InputDevices::JoystickNames().empty());  // applied by the next frame
    InputDevices::BeginFrame();
    EXPECT_EQ(InputDevices::JoystickNames(), (std::vector<std::string>{"Wireless Controller", "Pad B"}));

    InputDevices::DisconnectJoystick(3);
    InputDevices::DisconnectJoystick(42);  // unknown: nothing happens
    // Connecting an id that is already present updates its entry, so id 7 keeps a single name.
    InputDevices::ConnectJoystick(7, "Pad B (renamed)", JoystickKind::Generic);
    InputDevices::BeginFrame();
    EXPECT_EQ(InputDevices::JoystickNames(), (std::vector<std::string>{"Pad B (renamed)"}));
    EXPECT_EQ(InputDevices::JoystickIds(), (std::vector<int>{7}));
    EXPECT_FALSE(InputDevices::IsJoystickConnected(3));

    InputDevices::DisconnectJoystick(7);
    InputDevices::BeginFrame();
    EXPECT_TRUE(InputDevices::JoystickNames().empty());
}

TEST_F(InputDevicesTest, JoystickInputQueuedRightAfterConnectingCounts) {
    InputDevices::ConnectJoystick(1, "Pad", JoystickKind::XboxOne);
    // The connection is still waiting for BeginFrame, yet input for the new pad must be accepted
    // now or this press would be lost.
    InputDevices::QueueJoystickButton(1, GamepadButton::South, true);
    InputDevices::SetJoystickAxis(1, GamepadAxis::LeftTrigger, 0.5f);
    InputDevices::SetJoystickAxis(1, GamepadAxis::LeftStickX, 7.0f);
    InputDevices::QueueJoystickButton(2, GamepadButton::South, true);  // no such pad
    InputDevices::BeginFrame();
    EXPECT_TRUE(InputDevices::GetJoystickButtonDown(1, GamepadButton::South));
    EXPECT_FLOAT_EQ(InputDevices::GetJoystickAxis(1, GamepadAxis::LeftTrigger), 0.5f);
    EXPECT_FLOAT_EQ(InputDevices::GetJoystickAxis(1, GamepadAxis::LeftStickX), 1.0f);
    EXPECT_FALSE(InputDevices::GetJoystickButton(2, GamepadButton::South));

    InputDevices::BeginFrame();
    EXPECT_TRUE(InputDevices::GetJoystickButton(1, GamepadButton::South));
    EXPECT_FALSE(InputDevices::GetJoystickButtonDown(1, GamepadButton::South));
    EXPECT_FLOAT_EQ(InputDevices::GetJoystickAxis(1, GamepadAxis::LeftTrigger), 0.5f);  // axes persist
}

TEST_F(InputDevicesTest, RumbleRequestsReachTheBackendOnce) {
    InputDevices::ConnectJoystick(1, "Pad", JoystickKind::XboxOne);
    InputDevices::ConnectJoystick(2, "Cheap pad", JoystickKind::Generic, false);
    InputDevices::BeginFrame();
    // Rumble is timed from this clock: 10 plus a duration of 1.5 ends at 11.5, so it is active at
    // 11.0 and over at 11.6.
    Time::BeginFrame(10.0);

    EXPECT_TRUE(InputDevices::SetJoystickRumble(1, 0.25f, 2.0f, 1.5f));
    EXPECT_FALSE(InputDevices::SetJoystickRumble(2, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(InputDevices::SetJoystickRumble(5, 1.0f, 1.0f, 1.0f));

    // Taking the changes empties the list, so a polling backend sees a request once. The two
    // refused requests leave no entry.
    const std::vector<RumbleChange> changes = InputDevices::TakeRumbleChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].joystickId, 1);
    EXPECT_FLOAT_EQ(changes[0].request.lowFrequency, 0.25f);
    EXPECT_FLOAT_EQ(changes[0].request.highFrequency, 1.0f);  // clamped
    EXPECT_FLOAT_EQ(changes[0].request.duration, 1.5f);
    EXPECT_TRUE(InputDevices::TakeRumbleChanges().empty());

    const RumbleRequest request = InputDevices::JoystickRumble(1);
    EXPECT_TRUE(request.IsActive(11.0));
    EXPECT_FALSE(request.IsActive(11.6));

    // Stopping is a change too, because the backend must be told. Time 10.0 lies inside the old
    // request's span, so the last check shows it was cleared and did not merely expire.
    InputDevices::StopJoystickRumble(1);
    ASSERT_EQ(InputDevices::TakeRumbleChanges().size(), 1u);
    EXPECT_FALSE(InputDevices::JoystickRumble(1).IsActive(10.0));
}

}  // namespace
}  // namespace engine
