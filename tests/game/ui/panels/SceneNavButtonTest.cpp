// The debug scene buttons: skipping a scene the way its exit would, opening a scene by name, and
// no button at all outside debug mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/ui/panels/SceneNavButton.h"

using namespace game;

namespace {

class SceneNavButtonTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const std::string& scene : gametest::BUILD)
            Scene(scene, R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"},
                {"name": "Debug", "components": [{"type": "SceneNavButton"}]}]})");
    }
    void Begin(const std::string& scene, bool debug = true) {
        Restart();
        std::string managers = gametest::MANAGERS;
        if (debug) managers.replace(managers.find(R"("_gameSetup")"), 0, R"("_debugBuild": true, )");
        content_.Write("templates/Managers.json", managers);
        Start(scene);
        Frame();
    }
    static SceneNavButton* Button() {
        engine::SceneObject* o = Find("Debug");
        return o ? o->GetComponent<SceneNavButton>() : nullptr;
    }
};

TEST_F(SceneNavButtonTest, SkipLevelLeavesEachSceneAsItsWayOutWould) {
    struct Case {
        const char* scene;
        int currentLevel;
        const char* next;
    };
    // The hub enters the current level as its open portal does; the last level is won into the
    // victory credits.
    const Case cases[] = {{"HQ", 0, "HUB"}, {"HUB", 1, "Level2"}, {"Level3", 2, "GameWonScene"}};
    Build();
    for (const Case& c : cases) {
        Begin(c.scene);
        for (int i = 0; i < c.currentLevel; ++i) Gm().IncreamentCurrentLevel();
        Button()->SkipLevel();
        EXPECT_TRUE(RunUntilScene(c.next, 10.0)) << c.scene;
    }

    // Any other level counts as won: the win screen over a frozen game, the progress stored.
    Begin("Level1");
    Button()->SkipLevel();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Win"});
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameManager::PAUSED_TIME_SCALE);
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::LEVEL_PROGRESS_SAVE_TAG, -1), 1);
}

TEST_F(SceneNavButtonTest, AShowcaseButtonOpensItsSceneByNameThroughTheLoader) {
    Begin("MainMenu");
    Button()->LoadScene("scene_nowhere");
    Frame();
    EXPECT_EQ(log_.Count("no scene \"scene_nowhere\" in the build list"), 1u);
    EXPECT_FALSE(LevelLoader::Instance()->IsLoading());
    Button()->LoadScene("OmbrikSplash");
    Frame();
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "TransitionScene");
    EXPECT_TRUE(RunUntilScene("OmbrikSplash", 10.0));
}

TEST_F(SceneNavButtonTest, OutsideDebugModeTheButtonIsGone) {
    Build();
    for (const char* scene : {"MainMenu", "Level1"}) {
        Begin(scene, false);
        EXPECT_EQ(Find("Debug"), nullptr) << scene;
    }
    Begin("MainMenu", true);
    EXPECT_NE(Button(), nullptr);
}

}  // namespace
