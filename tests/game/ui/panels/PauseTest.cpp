/*
 * Checks pausing in a running level: what starts it, what ends it, and what stays fixed meanwhile.
 * The tests start a scene through the fixture, drive it by keys, pad buttons, panel buttons or the
 * PauseGame event, then read back the shown panel, the time scale and the mixer volume. Those
 * three must change together, so ExpectPaused compares them as one state. Where a test needs a
 * fresh game for another case, it calls Restart before Start.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/Button.h"
#include "game/GameFixture.h"
#include "game/core/EventManager.h"
#include "game/input/InputManager.h"
#include "game/settings/SoundManager.h"
#include "game/ui/panels/PauseGameButton.h"
#include "game/ui/panels/PauseMenuHandler.h"

using namespace game;

namespace {

// Level expected on the InGameMasterVolume mixer parameter during a pause; unpaused it is 0 dB.
constexpr float MUTED_DB = -106.0206f;

class PauseTest : public gametest::GameTest {
protected:
    static void Press(const std::string& button) { Find("UI/" + button)->GetComponent<engine::Button>()->Press(); }
    static float InGameVolume() {
        float dB = 0;
        SoundManager::Instance()->MasterMixer()->GetFloat("InGameMasterVolume", dB);
        return dB;
    }
    // Compares the whole list of shown panels, so a Hud left visible behind Pause fails as surely
    // as a missing Pause panel.
    static void ExpectPaused(bool paused, const std::string& when) {
        EXPECT_EQ(Shown(), std::vector<std::string>{paused ? "Pause" : "Hud"}) << when;
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), paused ? GameManager::PAUSED_TIME_SCALE : 1.0f) << when;
        EXPECT_NEAR(InGameVolume(), paused ? MUTED_DB : 0.0f, 1e-3f) << when;
    }
    void PlayThroughPauses();
    // Press and release get a frame apiece, so the button is up again on return and the next call
    // is a new press, not a longer hold.
    void PressPadButton(int pad, engine::GamepadButton button) {
        engine::InputDevices::QueueJoystickButton(pad, button, true);
        Frame();
        engine::InputDevices::QueueJoystickButton(pad, button, false);
        Frame();
    }
};

TEST_F(PauseTest, PauseFreezesMutesAndShowsThePausePanelAndCancelUndoesIt) {
    // Escape is both the pause and the cancel key: each press must flip the state exactly once,
    // whichever of the two panels comes first in the UI.
    for (bool hudFirst : {true, false}) {
        SCOPED_TRACE(hudFirst ? "HUD first" : "HUD after the pause panel");
        std::string ui = gametest::GAME_UI;
        if (!hudFirst) {
            // The cut runs from the start of the Hud entry to the start of the Pause entry, so it
            // takes the separator along and the list stays valid JSON. This relies on Hud
            // preceding Pause in the template. The Options position is looked up after the erase,
            // because erasing shifts the offsets behind it.
            const size_t hud = ui.find(R"({"name": "Hud")"), pause = ui.find(R"({"name": "Pause")");
            const std::string block = ui.substr(hud, pause - hud);
            ui.erase(hud, block.size());
            ui.insert(ui.find(R"({"name": "Options", "active": false)"), block);
        }
        content_.Write("templates/GameUI.json", ui);
        Restart();
        engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic);
        Start("Level1");
        PlayThroughPauses();
    }
}

void PauseTest::PlayThroughPauses() {
    struct Step {
        const char* what;
        std::optional<engine::Key> key;
        engine::GamepadButton pad;
        bool paused;
    };
    using B = engine::GamepadButton;
    // The steps build on each other from an unpaused level: P pauses, then Escape resumes, pauses
    // and resumes, Start pauses twice over, and East resumes. An Escape handled twice in one press
    // would end in the state it began with and fail at step 2.
    const Step steps[] = {{"P", engine::Key::P, {}, true},
                          {"Escape", engine::Key::Escape, {}, false},
                          {"Escape", engine::Key::Escape, {}, true},
                          {"Escape", engine::Key::Escape, {}, false},
                          {"pad Start", std::nullopt, B::Start, true},
                          {"pad Start", std::nullopt, B::Start, true},  // the pause panel does not hear it
                          {"pad East", std::nullopt, B::East, false}};
    // Labels repeat, so the running number tells the failures apart, as in "3. Escape".
    int n = 0;
    for (const Step& s : steps) {
        if (s.key) {
            PressKey(*s.key);
        } else {
            PressPadButton(1, s.pad);
        }
        ExpectPaused(s.paused, std::to_string(++n) + ". " + s.what);
    }
}

TEST_F(PauseTest, ThePauseButtonTwicePausesOnceAndOptionsKeepTheGamePaused) {
    Start("Level1");
    auto* button = Find("UI/Hud")->GetComponent<PauseGameButton>();
    button->PasueGame();
    Press("Pause/Options");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Options"});
    button->PasueGame();  // already paused: ignored
    EXPECT_EQ(Shown(), std::vector<std::string>{"Options"});
    Panels().ShowPanel(Panels::PauseMenu);  // what the options screen's back button does in a level
    ExpectPaused(true, "back from the options");
    Press("Pause/HowToPlay");
    EXPECT_EQ(Shown(), std::vector<std::string>{"HowToPlay"});
    // ExpectPaused would demand the Pause panel, so under HowToPlay the time scale is checked by
    // itself.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameManager::PAUSED_TIME_SCALE);
    Panels().ShowPanel(Panels::PauseMenu);
    Press("Pause/Continue");
    ExpectPaused(false, "continue");
}

TEST_F(PauseTest, ThePausePanelRestartsOrLeavesForTheMainMenuAtNormalSpeedWithSound) {
    Build();
    for (const char* target : {"Level1", "MainMenu"}) {
        Restart();
        Start("Level1");
        EventManager::Trigger(Events::PauseGame);
        // One side must be a std::string: comparing two const char* would compare addresses, not
        // text.
        Press(target == std::string("Level1") ? "Pause/Restart" : "Pause/MainMenu");
        // Read before the next frame: speed and sound must be restored by the press itself, not
        // later by the scene change.
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << target;
        EXPECT_NEAR(InGameVolume(), 0.0f, 1e-3f) << target;
        Frame();
        EXPECT_EQ(engine::Scenes::ActiveScene().name, "TransitionScene") << target;
        EXPECT_TRUE(RunUntilScene(target, 8.0)) << target;
    }
}

TEST_F(PauseTest, WhilePausedTheGameStandsStillButDeviceDetectionGoesOn) {
    Start("Level1");
    UseKeyboard();
    EventManager::Trigger(Events::PauseGame);
    // An assertion, because the final check that the mouse clears the selection means nothing
    // unless something was selected first.
    ASSERT_EQ(Selected(), Find("UI/Pause/Continue"));
    const double gameTime = engine::Time::GameTime();
    UseMouse();
    EXPECT_LT(engine::Time::GameTime() - gameTime, 1e-6);
    EXPECT_EQ(InputManager::CurrentActiveControlModule(), InputManager::LastActiveControlModule::Mouse);
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(PauseTest, TheHudsQuestLineShowsWithAQuestManagerAndPauseEventsNeedAHandler) {
    Scene("Level2", R"({"objects": [{"template": "templates/GameUI.json"}]})");  // no managers at all
    Start("Level1");
    EXPECT_TRUE(Find("UI/Hud/Quest")->ActiveSelf());

    engine::Scenes::Load("MainMenu");  // the managers stay, no pause handler
    Frame();
    EventManager::Trigger(Events::PauseGame);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    // The managers survive a scene load, so a fresh game is needed before Level2 can run without
    // them.
    Restart();
    Start("Level2");
    EXPECT_FALSE(Find("UI/Hud/Quest")->ActiveSelf());
}

}  // namespace
