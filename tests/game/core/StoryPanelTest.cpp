#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/StoryPanel.h"
#include "game/gameplay/HeadquartersFixture.h"
#include "game/gameplay/HoldPlayerInput.h"
#include "game/settings/GameSettings.h"
#include "packages/character/CharacterInput.h"

using namespace game;

namespace {

constexpr float SILENT = -106.0206f;
constexpr float AMBIENT = -6.0206f;  // the player's ambient level, 0.5
constexpr float EFFECTS = -12.0412f;  // the player's effects level, 0.25

class StoryPanelTest : public hqtest::HeadquartersTest {
protected:
    void SetUp() override {
        HeadquartersTest::SetUp();
        GameSettings settings;
        settings.ambientVolume = 0.5f;
        settings.sfxVolume = 0.25f;
        engine::Preferences::SetString(GameSettings::SETTINGS_SAVE_TAG, settings.Serialize());
        ASSERT_TRUE(engine::Preferences::Save());  // kept for the restarts
        Scene("HQ", hqtest::Headquarters());
    }
    static StoryPanel& Story() { return *Find("UI/Story")->GetComponent<StoryPanel>(); }
    static float TextAlpha() { return Find("UI/Story/Text")->GetComponent<engine::CanvasGroup>()->alpha; }
    void ExpectSilent(const std::string& when) {
        EXPECT_NEAR(Level("AmbientVolume"), SILENT, 0.01f) << when;
        EXPECT_NEAR(Level("SfxVolume"), SILENT, 0.01f) << when;
        EXPECT_NEAR(Level("UiMasterVolume"), SILENT, 0.01f) << when;
    }
    void ExpectPlayersLevels(const std::string& when) {
        EXPECT_NEAR(Level("AmbientVolume"), AMBIENT, 0.01f) << when;
        EXPECT_NEAR(Level("SfxVolume"), EFFECTS, 0.01f) << when;
        EXPECT_NEAR(Level("UiMasterVolume"), EFFECTS, 0.01f) << when;
    }
};

// At 60 and at 25 frames a second alike: in at 0.5 s, fully up by 2.5 s, going from 6.5 s, the
// HUD at 8.5 s; silent until then.
TEST_F(StoryPanelTest, ThePhasesLastTheirTimesWithAmbientAndEffectsSilentThroughout) {
    struct Moment {
        double at;
        StoryPanel::Phase phase;
        float alpha;
    };
    const Moment moments[] = {{0.4, StoryPanel::Phase::StartWait, 0.0f}, {1.5, StoryPanel::Phase::FadeIn, 0.5f},
                              {2.7, StoryPanel::Phase::Wait, 1.0f},      {6.3, StoryPanel::Phase::Wait, 1.0f},
                              {7.5, StoryPanel::Phase::FadeOut, 0.5f},   {8.3, StoryPanel::Phase::FadeOut, 0.1f}};
    Build();
    for (const double frame : {1.0 / 60.0, 1.0 / 25.0}) {
        Restart();
        Start("HQ");
        double now = frame;  // the story's first frame ran with the scene's first
        for (const Moment& m : moments) {
            Seconds(m.at - now, frame);
            now = m.at;
            const std::string when = std::to_string(m.at) + " s at " + std::to_string(1.0 / frame) + " fps";
            EXPECT_EQ(Shown(), std::vector<std::string>{"Story"}) << when;
            EXPECT_EQ(Story().CurrentPhase(), m.phase) << when;
            EXPECT_NEAR(TextAlpha(), m.alpha, 0.1f) << when;
            ExpectSilent(when);
        }
        Seconds(8.7 - now, frame);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
        ExpectPlayersLevels("after the story");
    }
}

TEST_F(StoryPanelTest, SkippingEndsTheStoryAtOnceWithTheLevelsBack) {
    Start("HQ");
    Seconds(3);
    ExpectSilent("before the skip");
    Story().SkipSplash();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
    EXPECT_TRUE(Story().Ended());
    ExpectPlayersLevels("after the skip");
    Seconds(8);
    ExpectPlayersLevels("later");
}

// The sound manager lives for the whole run: a story that goes away unfinished must not leave
// the rest of the game silent, and one shown again is silent again until its own end.
TEST_F(StoryPanelTest, AStoryGoneBeforeItsEndGivesTheLevelsBack) {
    Start("HQ");
    Seconds(2);
    Panels().ShowPanel(Panels::PauseMenu);
    ExpectPlayersLevels("another panel over the story");
    Panels().ShowPanel(Panels::StoryPanel);
    Frame();
    ExpectSilent("the story shown again");
    Seconds(7);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
    ExpectPlayersLevels("after the story");

    Restart();
    Start("HQ");
    Seconds(2);
    engine::Scenes::Load("HUB");
    Frame(2);
    ExpectPlayersLevels("a scene change during the story");
}

TEST_F(StoryPanelTest, TheCharacterStandsStillUnderTheStoryEvenWhenTheStoryWakesFirst) {
    Start("HQ");  // the story is shown as the UI wakes, before the player exists
    auto* input = Find("Player")->GetComponent<character::CharacterInput>();
    engine::InputDevices::QueueKey(engine::Key::W, true);
    Frame();
    EXPECT_TRUE(Find("UI/Story")->GetComponent<HoldPlayerInput>()->Holding());
    EXPECT_EQ(input->Move().y, 0.0f);
    Story().SkipSplash();
    Frame();
    EXPECT_GT(input->Move().y, 0.5f);
    engine::InputDevices::QueueKey(engine::Key::W, false);
    Frame();
}

TEST_F(StoryPanelTest, ZeroTimesCutStraightThrough) {
    Start("HQ");
    for (const char* field : {"_startWaitTime", "_fadeTime", "_splashScreenTime"}) gametest::SetField(Story(), field, "0");
    Frame(4);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
    ExpectPlayersLevels("after the story");
}

}  // namespace
