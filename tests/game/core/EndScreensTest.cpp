/*
 * Plays the game's endings on generated scenes and checks where each leads: a level won, the
 * player's death, the credits panel and the victory scene. Tests that need their own scenes or
 * templates write them before the first Start(), which builds the content only once. They then act
 * through button presses, direct calls and simulated frames, and read the outcome from the shown
 * panels, the time scale, the mixer and the order of active scenes. A press only begins a scene
 * change, so whether a frame runs before the next check matters.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "game/GameFixture.h"
#include "game/core/CreditsRoll.h"
#include "game/core/VictorySceneCreditsRoll.h"
#include "game/core/ShowDeathScreen.h"
#include "game/settings/SoundManager.h"
#include "packages/character/CharacterHealth.h"

using namespace game;

namespace {

// Left open on purpose: a test appends further objects, each with a leading comma, and closes the
// array and the scene with "]}".
const std::string SCENE_START = R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"})";

// Scrolling content 600 units tall, starting 100 units below the top edge, with its end marker at its bottom.
std::string Roll(const std::string& name) {
    // The vertical axis points down here. The marker hangs from the bottom edge of the content, so
    // its top starts at 100 + 600 = 700 units below the top of the screen.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 100], "sizeDelta": [400, 600]}], "children": [{"name": "End", "components": [{"type": "RectLayout",
        "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0], "sizeDelta": [10, 10]}]}]})";
}

class EndScreensTest : public gametest::GameTest {
protected:
    static void Press(const std::string& button) { Find("UI/" + button)->GetComponent<engine::Button>()->Press(); }
    // The value is in decibels, so full volume reads 0, not 1.
    static float InGameVolume() {
        float dB = 0;
        SoundManager::Instance()->MasterMixer()->GetFloat("InGameMasterVolume", dB);
        return dB;
    }
    // Plays level `level` (0-based) from the main menu.
    void PlayLevel(int level) {
        Start("MainMenu");
        Gm().LoadLevel(level);
        // Levels 0 to 2 have build indices 6 to 8, so level 1 is "Level2". A failure here returns
        // from this helper only, not from the calling test.
        ASSERT_TRUE(RunUntilScene(gametest::BUILD[static_cast<size_t>(6 + level)]));
    }
    // Lists the scenes that become active, beginning with the current one, until the wanted scene
    // is reached. If it is not reached in time the list ends without it, and the caller's
    // comparison fails.
    std::vector<std::string> ScenesUntil(const std::string& scene) {
        std::vector<std::string> seen;
        RunUntil([&] {
            const std::string& now = engine::Scenes::ActiveScene().name;
            // The predicate runs once per frame, so a scene is added only when it differs from the
            // last one.
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            return now == scene;
        });
        return seen;
    }
};

TEST_F(EndScreensTest, TheWinScreensNextButtonAdvancesTheLevelAndGoesToTheHubWhereItsPortalIsOpen) {
    std::string portals = R"(, {"name": "Portals", "components": [{"type": "PortalsManager"}], "children": [)";
    for (int i = 0; i < 3; ++i)
        portals += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) + R"(", "components": [{"type": "LevelPortal", "_portalGo": "Portals/P)" +
                   std::to_string(i) + R"(/Go", "_levelNumber": )" + std::to_string(i) + R"(}], "children": [{"name": "Go"}]})";
    // The first "]}" closes the Portals object, the second the scene.
    Scene("HUB", SCENE_START + portals + "]}]}");
    PlayLevel(1);
    Gm().RegisterLevelCompleted();
    ASSERT_EQ(Shown(), std::vector<std::string>{"Win"});
    Press("Win/Next");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Gm().CurrentLevel(), 2);
    // Level2 comes first because no frame has run since the press.
    EXPECT_EQ(ScenesUntil("HUB"), (std::vector<std::string>{"Level2", "TransitionScene", "HUB"}));
    // The portal of the level just won is closed, and that of the new current level is open.
    EXPECT_FALSE(Find("Portals/P1/Go")->ActiveSelf());
    EXPECT_TRUE(Find("Portals/P2/Go")->ActiveSelf());
}

TEST_F(EndScreensTest, TheWinScreensRestartButtonReplaysTheLevelAtNormalSpeed) {
    PlayLevel(1);
    Gm().RegisterLevelCompleted();
    Press("Win/Restart");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // Moves on to TransitionScene first. Without this frame Level2 would still be active, and the
    // search for it would end at once.
    Frame();
    EXPECT_EQ(ScenesUntil("Level2"), (std::vector<std::string>{"TransitionScene", "Level2"}));
    EXPECT_EQ(Gm().CurrentLevel(), 1);
}

TEST_F(EndScreensTest, ThePlayersDeathShowsTheLoseScreenWhoseButtonsRestartOrLeave) {
    Scene("Level1", SCENE_START + R"(, {"name": "Player", "tag": "Player", "components": [{"type": "CharacterMover", "center": [0, 0.9, 0]},
        {"type": "CharacterHealth"}, {"type": "CharacterLocomotion"}, {"type": "DieAbility"}, {"type": "ShowDeathScreen"}]}]})");
    Build();
    for (const char* button : {"Lose/Restart", "Lose/MainMenu"}) {
        // Each button gets a fresh process state, so the second pass inherits no panel or volume
        // from the first.
        Restart();
        Start("Level1");
        Find("Player")->GetComponent<ShowDeathScreen>()->OnAbilityActivated(nullptr, true);  // no ability: nothing
        EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
        // The lose screen replaces the HUD within this call, since no frame runs before the check.
        Find("Player")->GetComponent<character::CharacterHealth>()->Kill();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Lose"}) << button;
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);  // the level plays on behind it
        // Muted so that the check after leaving for the main menu shows the volume being restored.
        SoundManager::Instance()->MuteInGameAudio();

        Press(button);
        // Comparing with a std::string compares the text and not the pointers.
        const bool restart = button == std::string("Lose/Restart");
        Frame();
        EXPECT_EQ(engine::Scenes::ActiveScene().name, "TransitionScene") << button;
        EXPECT_TRUE(RunUntilScene(restart ? "Level1" : "MainMenu")) << button;
        if (!restart) {
            EXPECT_NEAR(InGameVolume(), 0.0f, 1e-3f);
        }
    }
}

TEST_F(EndScreensTest, TheCreditsRollFromTheTopEachTimeAndEndInTheMainMenu) {
    std::string ui = gametest::GAME_UI;
    const std::string credits = R"({"name": "Credits", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "Credits"},
        {"type": "CreditsRoll", "_rollTr": "UI/Credits/Roll", "_rollEndTr": "UI/Credits/Roll/End", "_rollingSpeed": 1000}], "children": [)" +
                                Roll("Roll") + "]}, ";
    const std::string fade = R"({"name": "Fade")";
    // Replacing zero characters inserts the panel just before Fade, and the comma that ends it
    // separates the two.
    ui.replace(ui.find(fade), 0, credits);
    content_.Write("templates/GameUI.json", ui);
    Scene("MainMenu", SCENE_START + "]}");
    Start("MainMenu");
    auto* roll = Find("UI/Credits/Roll")->GetComponent<engine::RectLayout>();
    auto* credit = Find("UI/Credits")->GetComponent<CreditsRoll>();

    Panels().ShowPanel(Panels::Credits);
    Seconds(0.5);
    EXPECT_LT(roll->anchoredPosition.y, 100.0f);
    Panels().ShowPanel(Panels::MainMenu);
    Panels().ShowPanel(Panels::Credits);
    // Showing the panel puts the roll back at once, before any frame.
    EXPECT_FLOAT_EQ(roll->anchoredPosition.y, 100.0f);
    EXPECT_EQ(credit->State(), CreditsRoll::RollState::CreditsRolling);
    Frame();  // the ease-in starts over too: the first frame moves by speed x dt x dt
    // That is 1000 / 60 / 60, about 0.278 units, so y is near 99.722.
    EXPECT_NEAR(roll->anchoredPosition.y, 100.0f - 1000.0f / 3600.0f, 1e-3f);

    // The marker has 700 units to travel, 0.7 s at full speed, which leaves ample room for the
    // ease-in.
    ASSERT_TRUE(RunUntil([] { return Shown() == std::vector<std::string>{"Menu"}; }, 5.0));
    EXPECT_EQ(credit->State(), CreditsRoll::RollState::BackToMainMenu);
    // The menu returns only after the marker's top has passed the upper edge.
    EXPECT_LT(Find("UI/Credits/Roll/End")->GetComponent<engine::RectLayout>()->ScreenRect().Top(), 0.0f);
}

TEST_F(EndScreensTest, TheVictoryTextFadesInThenTheCreditsRollThenTheMainMenuLoads) {
    Scene("GameWonScene", R"({"objects": [{"template": "templates/Bootstrap.json"}, {"name": "Won", "components": [{"type": "Canvas"},
        {"type": "VictorySceneCreditsRoll", "_VictoryCG": "Won/Text", "_rollTr": "Won/Roll", "_rollEndTr": "Won/Roll/End", "_rollingSpeed": 1000}],
        "children": [{"name": "Text", "components": [{"type": "CanvasGroup", "alpha": 0}]}, )" +
                              Roll("Roll") + "]}]}");
    Start("GameWonScene");
    SoundManager::Instance()->MuteInGameAudio();
    auto* text = Find("Won/Text")->GetComponent<engine::CanvasGroup>();
    auto* roll = Find("Won/Roll")->GetComponent<engine::RectLayout>();
    Seconds(1.0);
    // Half visible after one second, so the fade takes about two, and it is complete at the 2.1 s
    // check.
    EXPECT_NEAR(text->alpha, 0.5f, 0.02f);
    Seconds(1.1);
    EXPECT_GE(text->alpha, 1.0f);
    Seconds(1.8);
    EXPECT_FLOAT_EQ(roll->anchoredPosition.y, 100.0f);  // still waiting at 3.9 s
    // Brings the time to 4.2 s, so the roll starts between 3.9 s and then.
    Seconds(0.3);
    EXPECT_LT(roll->anchoredPosition.y, 100.0f);
    EXPECT_EQ(ScenesUntil("MainMenu"), (std::vector<std::string>{"GameWonScene", "TransitionScene", "MainMenu"}));
    EXPECT_NEAR(InGameVolume(), 0.0f, 1e-3f);
}

}  // namespace
