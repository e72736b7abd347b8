#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/ui/panels/GoToNextScene.h"

using namespace game;

namespace {

class GoToNextSceneTest : public gametest::GameTest {
protected:
    // A fresh run in `scene`, noting every scene loaded from then on.
    void Begin(const std::string& scene) {
        engine::World::Reset();
        engine::Scenes::Reset();
        Start(scene);
        Frame();
        loaded_.clear();
        engine::Scenes::SceneLoaded().AddListener(
            engine::Callback<const engine::SceneInfo&>::Keyed(this, [this](const engine::SceneInfo& s) { loaded_.push_back(s.name); }));
    }
    void DebugRun() {
        std::string managers = gametest::MANAGERS;
        managers.replace(managers.find(R"("_gameSetup")"), 0, R"("_debugBuild": true, )");
        content_.Write("templates/Managers.json", managers);
    }
    static GoToNextScene* Stepper() { return Gm().Object().GetComponent<GoToNextScene>(); }
    std::vector<std::string> loaded_;
};

// 1 and 2 are item keys in play: a normal run has no stepper, and the keys load nothing.
TEST_F(GoToNextSceneTest, InANormalRunTheDigitKeysLoadNothing) {
    for (const char* scene : {"HQ", "Level1", "MainMenu"}) {
        Begin(scene);
        EXPECT_EQ(Stepper(), nullptr) << scene;
        PressKey(engine::Key::Alpha2);
        PressKey(engine::Key::Alpha1);
        Seconds(2.0);
        EXPECT_EQ(engine::Scenes::ActiveScene().name, scene);
        EXPECT_TRUE(loaded_.empty()) << scene;
        EXPECT_FALSE(LevelLoader::Instance()->IsLoading()) << scene;
    }
}

// One press, one load, through the transition scene and its loading panel; the build list wraps
// at both ends.
TEST_F(GoToNextSceneTest, InDebugModeEachDigitPressLoadsOnceThroughTheLoadingScreen) {
    DebugRun();
    struct Case {
        engine::Key key;
        const char* from;
        const char* to;
    };
    const Case cases[] = {{engine::Key::Alpha1, "HQ", "HUB"},
                          {engine::Key::Alpha2, "HQ", "TransitionScene"},
                          {engine::Key::Alpha1, "OmbrikSplash", "Logo"},
                          {engine::Key::Alpha2, "Logo", "OmbrikSplash"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        Begin(c.from);
        ASSERT_NE(Stepper(), nullptr);
        PressKey(c.key);
        EXPECT_TRUE(LevelLoader::Instance()->CurrentLoadingPanel()->IsActive());
        ASSERT_TRUE(RunUntil([&] { return !LevelLoader::Instance()->IsLoading(); }, 10.0));
        Seconds(6.0);  // long enough for a second load to have arrived
        EXPECT_EQ(loaded_, (std::vector<std::string>{"TransitionScene", c.to}));
        EXPECT_EQ(engine::Scenes::ActiveScene().name, c.to);
    }
}

}  // namespace
