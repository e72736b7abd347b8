/*
 * Plays generated runs of the game and checks how the game manager keeps progress, starts and
 * completes levels and answers the debug keys. Most tests begin with Run, which puts the stored
 * progress in place before the game starts and records the scenes loaded from then on. The test
 * then calls the manager, advances frames until the expected scene is active, and compares levels,
 * panels, time scale and preferences. Level numbers count from 0, and level n stands at entry 6 +
 * n of the build list.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/Cursor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameFixture.h"
#include "game/gameplay/QuestManager.h"
#include "game/input/InputManager.h"
#include "packages/character/CharacterHealth.h"

using namespace game;

namespace {

// A static that a plain function such as RecordScene can reach without a capture. It keeps its
// contents between tests, so Run empties it.
std::vector<std::string>& Visited() {
    static std::vector<std::string> v;
    return v;
}
void RecordScene(const engine::SceneInfo& s) { Visited().push_back(s.name); }

class GameManagerTest : public gametest::GameTest {
protected:
    // A fresh run in `scene`, with or without stored progress.
    void Run(const std::string& scene, std::optional<int> stored) {
        // The order matters: the old run ends first, the preferences are settled next, and only
        // then does the game start and read them. The listener comes last so that the starting
        // scene is not in the list.
        Restart();
        engine::Preferences::DeleteAll();
        // Without a value the key stays absent, which is a different case from a stored 0.
        if (stored) engine::Preferences::SetInt(GameManager::LEVEL_PROGRESS_SAVE_TAG, *stored);
        Start(scene);
        Visited().clear();
        engine::Scenes::SceneLoaded().AddListener(&RecordScene);
    }
    // Progress as a fresh read of the file on disk would give it.
    static std::optional<int> ProgressOnDisk() {
        // Drops the values held in memory, which could otherwise hide that nothing was written.
        // Callers therefore ask for this at the end, when the live preferences are no longer
        // needed.
        engine::Preferences::Reset();
        std::optional<int> v;
        if (engine::Preferences::HasKey(GameManager::LEVEL_PROGRESS_SAVE_TAG)) v = engine::Preferences::GetInt(GameManager::LEVEL_PROGRESS_SAVE_TAG);
        return v;
    }
};

TEST_F(GameManagerTest, StoredProgressSetsBothLevelsAndIsClampedIntoTheLevelList) {
    struct Case {
        std::optional<int> stored;
        int level;
        bool warned;
    };
    // Three levels make 0 to 2 the valid range: 3 and 99 come down to 2, -3 goes up to 0, and
    // these three warn. An absent value reads as 0 without a warning.
    const Case cases[] = {{std::nullopt, 0, false}, {0, 0, false}, {2, 2, false}, {3, 2, true}, {99, 2, true}, {-3, 0, true}};
    for (const Case& c : cases) {
        // The log gathers lines over all cases, so a warning shows as growth of the count rather
        // than as a count above zero.
        const size_t before = log_.Count("outside the level list");
        Run("MainMenu", c.stored);
        EXPECT_EQ(Gm().CurrentLevel(), c.level) << c.stored.value_or(-100);
        EXPECT_EQ(Gm().CurrentSavedLevel(), c.level) << c.stored.value_or(-100);
        EXPECT_EQ(log_.Count("outside the level list") > before, c.warned) << c.stored.value_or(-100);
    }
}

TEST_F(GameManagerTest, NewGameStartsAtTheHeadquartersWithLevelZeroAndKeepsTheProgress) {
    Run("MainMenu", 2);
    // Any value but 1 would do; it shows that StartGame itself puts the time scale back.
    engine::Time::SetTimeScale(0.25f);
    Gm().StartGame();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Gm().CurrentLevel(), 0);
    ASSERT_TRUE(RunUntilScene("HQ"));
    // The new game plays level 0, yet the stored 2 survives both in the manager and in the
    // preferences, so continuing later is still possible.
    EXPECT_EQ(Gm().CurrentSavedLevel(), 2);
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::LEVEL_PROGRESS_SAVE_TAG), 2);
    EXPECT_EQ(Visited(), (std::vector<std::string>{"TransitionScene", "HQ"}));
}

TEST_F(GameManagerTest, CompletingALevelWritesProgressOnlyWhenItGrowsAndShowsTheWinScreen) {
    struct Case {
        std::optional<int> stored;
        int play;
        std::optional<int> onDisk;  // what a fresh read of the file finds afterwards
    };
    // Completing level n offers n + 1 as progress. With nothing stored, level 0 gives 1, and with
    // 1 stored, level 1 gives 2, so both are written. With 2 stored, level 0 offers 1 and level 1
    // offers 2; neither is greater, so nothing is written.
    const Case cases[] = {{std::nullopt, 0, 1}, {1, 1, 2}, {2, 0, std::nullopt}, {2, 1, std::nullopt}};
    for (const Case& c : cases) {
        Run("MainMenu", c.stored);
        // Run may have stored a value already. With the file gone, anything found on disk
        // afterwards was written by the completion itself.
        std::filesystem::remove(engine::Preferences::FilePath());
        Gm().LoadLevel(c.play);
        ASSERT_TRUE(RunUntilScene(gametest::BUILD[static_cast<size_t>(6 + c.play)]));
        // Hidden first, so that the visible cursor below has to come from the win screen.
        InputManager::Instance()->SetCursor(false);

        Gm().RegisterLevelCompleted();
        EXPECT_EQ(Gm().CurrentLevel(), c.play);  // the win screen's next button advances it
        EXPECT_EQ(Gm().CurrentSavedLevel(), std::max(c.stored.value_or(0), c.play + 1));
        EXPECT_EQ(Shown(), std::vector<std::string>{"Win"});
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameManager::PAUSED_TIME_SCALE);
        EXPECT_TRUE(engine::Cursor::Visible());
        EXPECT_EQ(ProgressOnDisk(), c.onDisk) << c.play;
    }
}

TEST_F(GameManagerTest, TheLastLevelGoesToTheWonSceneWithoutWinScreenOrProgress) {
    // The stored 1 is below what the last level could add, so an unwanted write of progress would
    // show in the checks at the end.
    Run("MainMenu", 1);
    Gm().LoadLevel(2);
    ASSERT_TRUE(RunUntilScene("Level3"));
    Visited().clear();
    std::filesystem::remove(engine::Preferences::FilePath());
    engine::Time::SetTimeScale(0.5f);

    Gm().RegisterLevelCompleted();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
    // The level loader takes no part here, which is why a single frame is enough to reach the won
    // scene.
    EXPECT_FALSE(LevelLoader::Instance()->IsLoading());
    Frame();
    EXPECT_EQ(Visited(), std::vector<std::string>{"GameWonScene"});  // directly, no transition scene
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Gm().CurrentSavedLevel(), 1);
    EXPECT_EQ(ProgressOnDisk(), std::nullopt);
}

TEST_F(GameManagerTest, ContinueGoesStraightToTheSavedLevelAndAfterTheUnlockKeyToTheLast) {
    struct Case {
        int stored;
        bool unlock;  // the debug key F7 before continuing
        int level;
    };
    // The first two continue at the stored level as it is; the third has 0 stored but goes to 2,
    // the last level, after the key.
    const Case cases[] = {{2, false, 2}, {1, false, 1}, {0, true, 2}};
    for (const Case& c : cases) {
        Run("MainMenu", c.stored);
        if (c.unlock) {
            // Must come before the key press, since F7 does nothing outside debug mode.
            gametest::SetField(Gm(), "_debugBuild", "true");
            PressKey(engine::Key::F7);
        }
        Gm().ContinueGame();
        EXPECT_EQ(Gm().CurrentLevel(), c.level);
        const std::string scene = gametest::BUILD[static_cast<size_t>(6 + c.level)];
        ASSERT_TRUE(RunUntilScene(scene));
        EXPECT_EQ(Visited(), (std::vector<std::string>{"TransitionScene", scene})) << c.stored;
    }
}

TEST_F(GameManagerTest, DebugModeCountsEveryLevelAsReachedAndTheKeysNeedIt) {
    Run("MainMenu", std::nullopt);
    PressKey(engine::Key::F7);  // not in debug mode: nothing
    EXPECT_EQ(Gm().CurrentSavedLevel(), 0);
    gametest::SetField(Gm(), "_debugBuild", "true");
    // The flag alone makes the manager report the last level; the missing key below shows that
    // nothing was stored for it.
    EXPECT_EQ(Gm().CurrentSavedLevel(), 2);
    EXPECT_FALSE(engine::Preferences::HasKey(GameManager::LEVEL_PROGRESS_SAVE_TAG));
}

TEST_F(GameManagerTest, F6HidesAndShowsEveryActiveCanvas) {
    Scene("Level1", R"({"objects": [{"template": "templates/Bootstrap.json"},
        {"name": "Plain", "components": [{"type": "Canvas"}]},
        {"name": "Half", "components": [{"type": "Canvas"}, {"type": "CanvasGroup", "alpha": 0.5}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Canvas"}, {"type": "CanvasGroup", "alpha": 0.5}]}]})");
    Start("Level1");
    auto alpha = [](const char* name) {
        engine::CanvasGroup* g = Find(name)->GetComponent<engine::CanvasGroup>();
        // -1 stands for a canvas without a group, which an alpha of 0 could not be told from.
        return g ? g->alpha : -1.0f;
    };
    PressKey(engine::Key::F6);  // not in debug mode: nothing
    EXPECT_FLOAT_EQ(alpha("Plain"), -1.0f);
    EXPECT_FLOAT_EQ(alpha("Half"), 0.5f);

    gametest::SetField(Gm(), "_debugBuild", "true");
    PressKey(engine::Key::F6);
    // The canvas without a group is given one, and counts as fully shown beforehand, so it goes to
    // 0. The half shown one goes to 1 first. The second press flips both: 0 becomes 1 and 1
    // becomes 0.
    EXPECT_FLOAT_EQ(alpha("Plain"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Half"), 1.0f);
    PressKey(engine::Key::F6);
    EXPECT_FLOAT_EQ(alpha("Plain"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("Half"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Hidden"), 0.5f);  // inactive canvases are left alone
}

TEST_F(GameManagerTest, CuringEveryEnemyCompletesTheLevelOncePerLevelAcrossScenes) {
    const std::string level = R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"},
        {"name": "Enemy", "components": [{"type": "CharacterHealth"}]}]})";
    Scene("Level1", level);
    Scene("Level2", level);
    Run("MainMenu", std::nullopt);
    // Two levels in one run show that the completion works again in the second, where the scene
    // has a new enemy but the managers are the ones from the first.
    for (int played = 0; played < 2; ++played) {
        Gm().LoadLevel(played);
        ASSERT_TRUE(RunUntilScene(gametest::BUILD[static_cast<size_t>(6 + played)]));
        // The level's only enemy, so its cure completes the level within this call; no frame is
        // run before the win screen is checked.
        Find("Enemy")->GetComponent<character::CharacterHealth>()->Kill();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Win"});
        EXPECT_EQ(Gm().CurrentSavedLevel(), played + 1);
    }
    // Still one listener after two levels: each level load must not subscribe again, or a single
    // cure would complete a level several times.
    EXPECT_EQ(QuestManager::Instance()->OnAllCuredEvent().ListenerCount(), 1u);
}

// The armour showcase shares the name of the model it shows through the game manager's class.
TEST_F(GameManagerTest, TheArmourNameStartsAsArmor6AndOutlivesTheManager) {
    // Asked before any scene is started, so the name cannot come from a manager object.
    EXPECT_EQ(GameManager::GetCurrent(), "Armor6");
    Start("MainMenu");
    GameManager::SetCurrent("Armor2");
    engine::World::Reset();
    EXPECT_EQ(GameManager::GetCurrent(), "Armor2");
    // The name is static and would otherwise carry over into later tests.
    GameManager::SetCurrent("Armor6");
}

}  // namespace
