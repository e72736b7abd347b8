#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/ui/panels/PauseMenuHandler.h"
#include "packages/inputmap/InputMappingManager.h"

using namespace game;

namespace {

// The same moves from the keyboard or from pad 1.
class InGameUiPanelTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // As shipped: no HUD while loading or in the menu.
        Scene("TransitionScene", R"({"objects": [{"template": "templates/Bootstrap.json"}]})");
        Scene("MainMenu", R"({"objects": [{"template": "templates/Bootstrap.json"}]})");
    }
    static bool Paused() { return Find("PauseMenu(Clone)")->GetComponent<PauseMenuHandler>()->IsPauseMenuShown(); }
    void Tap(engine::GamepadButton button) {
        engine::InputDevices::QueueJoystickButton(1, button, true);
        Frame();
        engine::InputDevices::QueueJoystickButton(1, button, false);
        Frame();
    }
    // Forward (1), back (-1) or stand (0): W and S, or the left stick.
    void Walk(float direction) {
        if (pad_) {
            engine::InputDevices::SetJoystickAxis(1, engine::GamepadAxis::LeftStickY, direction);
        } else {
            engine::InputDevices::QueueKey(engine::Key::W, direction > 0.0f);
            engine::InputDevices::QueueKey(engine::Key::S, direction < 0.0f);
        }
        Frame();
    }
    // Jump, which is also the menu's submit: Space, or the south button.
    void Jump() { pad_ ? Tap(engine::GamepadButton::South) : PressKey(engine::Key::Space); }
    void PauseAction() { pad_ ? Tap(engine::GamepadButton::Start) : PressKey(engine::Key::P); }

    bool pad_ = false;
};

// During play the movement and jump inputs must not select the HUD's pause button and press it;
// once paused, the same inputs work the menu.
TEST_F(InGameUiPanelTest, WalkingAndJumpingNeverReachTheHudButTheyWorkThePauseMenu) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keyboard");
        pad_ = pad;
        engine::World::Reset();
        engine::Scenes::Reset();
        engine::InputDevices::Reset();
        engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic);
        Start("Level1");
        for (float direction : {1.0f, -1.0f}) {
            Walk(direction);
            Seconds(1.0);
            EXPECT_EQ(Selected(), nullptr) << direction;
            Jump();
            EXPECT_FALSE(Paused()) << direction;
            EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
        }
        Walk(0.0f);

        PauseAction();
        ASSERT_TRUE(Paused());
        ASSERT_EQ(Selected(), Find("UI/Pause/Continue"));
        Jump();  // submit: presses Continue
        EXPECT_FALSE(Paused());
        EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
    }

    // Leaving the level with the HUD up gives the menus their input back.
    Gm().LoadMainMenuScene();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    EXPECT_EQ(inputmap::InputMappingManager::UiFeed().Sink(), &engine::UiSystem::Get());
}

}  // namespace
