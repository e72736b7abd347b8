#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "game/GameFixture.h"
#include "packages/character/CharacterHealth.h"

using namespace game;

namespace {

constexpr const char* PLAYER = R"({"name": "Player", "tag": "Player", "components": [{"type": "CharacterMover"}, {"type": "CharacterHealth"},
    {"type": "CharacterLocomotion"}, {"type": "CharacterInput", "disableCursor": true}, {"type": "DieAbility"}, {"type": "ShowDeathScreen"}]})";

// A mouse player gets the cursor on every screen with buttons and loses it to mouse look in play;
// a pad player never sees it, on any screen, whoever asks.
class PanelCursorTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::string start = R"({"objects": [{"template": "templates/Bootstrap.json"}, )";
        Scene("Level1", start + R"({"template": "templates/GameUI.json"}, )" + PLAYER + "]}");
        // The UI before the player: the story panel comes up before the player's input wakes.
        Scene("HQ", start + R"({"template": "templates/GameUI.json"}, )" + PLAYER + "]}");
        // As shipped: no HUD while loading or in the menu.
        Scene("TransitionScene", start.substr(0, start.size() - 2) + "]}");
        Scene("MainMenu", start + R"({"name": "Menu", "components": [{"type": "Canvas"}, {"type": "Panel", "_panelName": "MainMenu"}],
            "children": [{"name": "Play", "components": [{"type": "RectLayout"}, {"type": "Button"}]}]}]})");
    }
    // Runs in `scene` with the keyboard and mouse, or with a pad connected from the start.
    void Begin(const std::string& scene, bool pad) {
        engine::World::Reset();
        engine::Scenes::Reset();
        engine::InputDevices::Reset();
        engine::Cursor::Reset();
        pad_ = pad;
        if (pad) engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic);
        Start(scene);
        Frame();
    }
    // What the cursor should be: free for a mouse player, else hidden and locked.
    void ExpectCursor(bool free, const std::string& when) const {
        const bool visible = free && !pad_;
        EXPECT_EQ(engine::Cursor::Visible(), visible) << when;
        EXPECT_EQ(engine::Cursor::LockMode(), visible ? engine::CursorLockMode::None : engine::CursorLockMode::Locked) << when;
    }
    static void Press(const std::string& button) { Find("UI/" + button)->GetComponent<engine::Button>()->Press(); }

    bool pad_ = false;
};

TEST_F(PanelCursorTest, PanelsWithButtonsGetTheCursorAndPlayTakesItBack) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keyboard and mouse");
        Begin("Level1", pad);
        ExpectCursor(false, "play");
        if (pad) {
            engine::InputDevices::QueueJoystickButton(1, engine::GamepadButton::Start, true);
            Frame();
            engine::InputDevices::QueueJoystickButton(1, engine::GamepadButton::Start, false);
            Frame();
        } else {
            PressKey(engine::Key::P);
        }
        ExpectCursor(true, "pause panel");
        Press("Pause/Options");
        ExpectCursor(true, "options from the pause panel");
        Panels().ShowPanel(Panels::PauseMenu);
        Press("Pause/Continue");
        ExpectCursor(false, "play again");

        // Left Alt frees the cursor during play, for a click on the HUD; letting go takes it back.
        if (!pad) {
            engine::InputDevices::QueueKey(engine::Key::LeftAlt, true);
            Frame();
            ExpectCursor(true, "Alt held");
            engine::InputDevices::QueueKey(engine::Key::LeftAlt, false);
            Frame();
            ExpectCursor(false, "Alt let go");
        }

        Find("Player")->GetComponent<character::CharacterHealth>()->Kill();
        Frame();
        ASSERT_EQ(Shown(), std::vector<std::string>{"Lose"});
        ExpectCursor(true, "lose screen");
        Press("Lose/MainMenu");
        Frame();
        ASSERT_EQ(engine::Scenes::ActiveScene().name, "TransitionScene");
        ExpectCursor(true, "loading screen");
        ASSERT_TRUE(RunUntilScene("MainMenu"));
        Frame();
        ExpectCursor(true, "main menu");
    }
}

TEST_F(PanelCursorTest, TheWinScreenAndTheStoryPanelGetTheCursor) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keyboard and mouse");
        Begin("HQ", pad);
        ASSERT_EQ(Shown(), std::vector<std::string>{"Story"});
        ExpectCursor(true, "story panel");
        Panels().EnablePlayerInput();  // what the story panel's continue button does
        Panels().ShowPanel(Panels::IngameUi);
        ExpectCursor(false, "play after the story");

        Begin("Level1", pad);
        Gm().RegisterLevelCompleted();
        ASSERT_EQ(Shown(), std::vector<std::string>{"Win"});
        ExpectCursor(true, "win screen");
    }
}

}  // namespace
