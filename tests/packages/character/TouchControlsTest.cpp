/*
 * Feeds queued touch and mouse events to an on-screen stick, button and look pad, and checks what
 * reaches the player's input. An event passes through the control on one frame, and the input maps
 * pick up the stick's and button's values on the next, so tests step once to read a control and
 * once more to read the actions. The look pad's drag is read through the player's input on the
 * same frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Platform.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/TouchButton.h"
#include "packages/character/TouchJoystick.h"
#include "packages/character/TouchLookPad.h"
#include "packages/inputmap/Actions.h"
#include "packages/inputmap/InputMappingManager.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

class TouchControlsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // Rectangles are fractions of this size: the button covers x 900 to 1000 and y 0 to 100,
        // the pad x 500 to 1000 and y 150 to 500. They do not overlap, so a touch belongs to one
        // of them.
        Screen::SetSize(1000, 500);
        const auto report = inputmap::InputMappingManager::Map().LoadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json");
        // The Move and Jump checks depend on this map, so a bad load stops the set-up here.
        ASSERT_TRUE(report.Clean());
        auto* controls = SceneObject::Create("Touch Controls");
        stick = controls->AddComponent<TouchJoystick>();
        pad = controls->AddComponent<TouchLookPad>();
        jump = controls->AddComponent<TouchButton>();
        jump->rectPosition = Vector2(0.9f, 0.0f);
        jump->rectSize = Vector2(0.1f, 0.2f);
        pad->rectPosition = Vector2(0.5f, 0.3f);
        pad->rectSize = Vector2(0.5f, 0.7f);
        player = SceneObject::Create("Player");
        input = player->AddComponent<CharacterInput>();
        Step(1);
    }
    // Mouse emulation and screen size are global, so they are put back for the tests that follow.
    void TearDown() override {
        TouchPointers::SetMouseEmulation(false);
        Screen::Reset();
        CharacterTest::TearDown();
    }

    TouchJoystick* stick = nullptr;
    TouchLookPad* pad = nullptr;
    TouchButton* jump = nullptr;
    SceneObject* player = nullptr;
    CharacterInput* input = nullptr;
};

TEST_F(TouchControlsTest, StickAndButtonFeedThePlayersActions) {
    EXPECT_EQ(input->LookPad(), pad);
    InputDevices::QueueTouch(1, 100, 100, TouchPhase::Began);
    InputDevices::QueueTouch(2, 950, 50, TouchPhase::Began);
    Step(1);
    InputDevices::QueueTouch(1, 140, 160, TouchPhase::Moved);
    Step(1);
    EXPECT_TRUE(stick->IsPressed());
    EXPECT_EQ(stick->Centre(), Vector2(100, 100));
    // The finger moved (40, 60) pixels from where it landed. That gives (0.5, 0.75), so full tilt
    // is 80 pixels.
    EXPECT_TRUE(Approximately(stick->Value(), Vector2(0.5f, 0.75f)));
    EXPECT_TRUE(jump->IsPressed());
    EXPECT_FALSE(pad->IsPressed());
    Step(1);  // the maps read the controls' values at the start of the next frame
    EXPECT_TRUE(Approximately(input->Move(), Vector2(0.5f, 0.75f)));
    EXPECT_TRUE(input->GetButton(inputmap::Actions::Jump));

    // Far past the radius the stick stays at full tilt; lifting lets go.
    InputDevices::QueueTouch(1, 500, 100, TouchPhase::Moved);
    Step(1);
    EXPECT_NEAR(stick->Value().Magnitude(), 1.0f, 1e-4f);
    InputDevices::QueueTouch(1, 500, 100, TouchPhase::Ended);
    InputDevices::QueueTouch(2, 950, 50, TouchPhase::Ended);
    // The first frame releases the controls, and the second carries that to the actions.
    Step(2);
    EXPECT_EQ(stick->Value(), Vector2());
    EXPECT_EQ(input->Move(), Vector2());
    EXPECT_FALSE(input->GetButton(inputmap::Actions::Jump));
}

TEST_F(TouchControlsTest, LookPadGivesTheDragWithTheLookSettingsAndIsTheOnlyLookSource) {
    InputDevices::QueueTouch(3, 800, 300, TouchPhase::Began);
    Step(1);
    EXPECT_TRUE(pad->IsPressed());
    // A touch that has just begun has no drag yet.
    EXPECT_EQ(input->TouchLook({}), Vector2());
    InputDevices::QueueTouch(3, 810, 305, TouchPhase::Moved);
    InputDevices::QueueMouseMotion(50, 50);  // the mouse does not look while a pad exists
    Step(1);
    // The drag of (10, 5) pixels becomes (2, 1), a factor of 0.2.
    EXPECT_TRUE(Approximately(pad->Delta(), Vector2(2.0f, 1.0f)));
    // The settings flip x, leave y and scale by 0.5, so (2, 1) becomes (-1, 0.5).
    EXPECT_TRUE(Approximately(input->TouchLook({true, false, 0.5f}), Vector2(-1.0f, 0.5f)));
    EXPECT_EQ(input->LookRaw(), Vector2());

    // No drag this frame: the delta is gone (no damping), but the pad stays pressed.
    Step(1);
    EXPECT_TRUE(pad->IsPressed());
    EXPECT_EQ(pad->Delta(), Vector2());

    // Touches that begin outside the pad are not its own.
    InputDevices::QueueTouch(3, 810, 305, TouchPhase::Ended);
    // At y 50 this touch is below the pad's lower edge of 150, and at x 800 it is left of the
    // button.
    InputDevices::QueueTouch(4, 800, 50, TouchPhase::Began);
    Step(2);
    EXPECT_FALSE(pad->IsPressed());
    EXPECT_EQ(input->TouchLook({}), Vector2());
}

TEST_F(TouchControlsTest, MouseEmulationActsAsAFinger) {
    TouchPointers::SetMouseEmulation(true);
    // The pointer is placed a frame before the press so that the stick centres at (100, 100). The
    // move to x 180 is then exactly one radius.
    InputDevices::QueueMouseMove(100, 100);
    Step(1);
    InputDevices::QueueMouseButton(0, true);
    Step(1);
    InputDevices::QueueMouseMove(180, 100);
    Step(1);
    EXPECT_TRUE(Approximately(stick->Value(), Vector2(1.0f, 0.0f)));
    InputDevices::QueueMouseButton(0, false);
    Step(1);
    EXPECT_FALSE(stick->IsPressed());
}

}  // namespace
}  // namespace character::testing
