// The shipped scenes on a phone: every place the player walks shows the on-screen controls and
// looks through their pad; the menus leave out what a phone has no use for. Played headless on
// the game's own content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "game/ui/widgets/CategoryButton.h"
#include "game/ui/widgets/ToggleGroupHandler.h"
#include "packages/character/CharacterInput.h"
#include "packages/localization/Localize.h"

namespace {

// Runs the real engine on the source content under a chosen platform. Run starts it, Frames
// advances it through the headless backend, and Find and Shown query the live world. A test may
// call Run several times, but must shut the engine down and clear started_ in between; TearDown
// ends whatever is still running.
class ShippedPlatformContentTest : public ::testing::Test {
protected:
    void Run(const std::string& scene, engine::RuntimePlatform platform) {
        // Types, options and the platform override are all in place before Start, because loading
        // the first scene already depends on them.
        game::RegisterTypes();
        game::SetGameOptions(game::GameOptions{"English", false, false});
        engine::Platform::OverrideCurrent(platform);
        // Process id, scene and platform together make the folder name, so parallel test processes
        // and the successive runs of one test do not share saved data.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("ib-platform-content-" + std::to_string(::getpid()) + "-" + scene + std::string(engine::PlatformName(platform)));
        engine::EngineOptions options;
        options.contentDir = IB_SOURCE_CONTENT_DIR;
        options.dataDir = dataDir_;
        options.firstScene = scene;
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        std::string error;
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
        // Set only once the assertion has passed, so TearDown does not shut down an engine that
        // failed to start.
        started_ = true;
        Frames(5);
    }
    void TearDown() override {
        if (started_) engine::Engine::Shutdown();
        // The platform override and the options are global and outlive the engine; left in place
        // they would leak into the next test.
        engine::Platform::Reset();
        game::SetGameOptions({});
        // With an error code, remove_all reports failure instead of throwing, even if Run never
        // got as far as creating the folder.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Frame(backend_);
    }
    static engine::SceneObject* Find(const std::string& path) { return engine::World::Get().FindByPath(path); }
    // A missing object counts as not shown, just like one hidden by itself or by a parent.
    static bool Shown(const std::string& path) {
        engine::SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }

    engine::HeadlessBackend backend_;
    std::filesystem::path dataDir_;
    bool started_ = false;
};

TEST_F(ShippedPlatformContentTest, EveryPlaceShowsTheTouchControlsOnAPhoneAndNoneOnADesktop) {
    for (const char* scene : {"HQ", "HUB", "Level1", "Level2", "Level3"}) {
        for (engine::RuntimePlatform platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::LinuxPlayer}) {
            const bool phone = platform == engine::RuntimePlatform::Android;
            SCOPED_TRACE(std::string(scene) + " on " + std::string(engine::PlatformName(platform)));
            Run(scene, platform);
            // The headquarters open on the story: a player reads on to the HUD.
            for (int i = 0; i < 120 && !Shown("GameUI/IngameUi"); ++i) {
                // Each pass holds Return for one frame and leaves it up for 29, so every pass is a
                // fresh press. The loop stops as soon as the HUD shows, and gives up after 120
                // passes, or 3600 frames.
                engine::InputDevices::QueueKey(engine::Key::Return, true);
                Frames(1);
                engine::InputDevices::QueueKey(engine::Key::Return, false);
                Frames(29);
            }
            for (const char* control : {"Stick", "LookPad", "Fire", "Jump"})
                EXPECT_EQ(Shown(std::string("GameUI/IngameUi/TouchControls/") + control), phone) << control;
            EXPECT_TRUE(Shown("GameUI/IngameUi/PauseButton"));
            EXPECT_EQ(Shown("GameUI/IngameUi/PauseHint/Row"), !phone) << "a key to press, where there are keys";
            auto* input = engine::World::Get().FindObjectOfType<character::CharacterInput>();
            // If this fails, the test returns with started_ still true, and TearDown does the
            // shutdown.
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->HasTouchLook(), phone);
            engine::Engine::Shutdown();
            // Cleared so that TearDown does not shut the same engine down a second time after the
            // last run.
            started_ = false;
        }
    }
}

TEST_F(ShippedPlatformContentTest, APhoneHasNoQuitButtonAndNoDisplayTab) {
    for (engine::RuntimePlatform platform : {engine::RuntimePlatform::IPhonePlayer, engine::RuntimePlatform::WindowsPlayer}) {
        const bool phone = platform == engine::RuntimePlatform::IPhonePlayer;
        SCOPED_TRACE(engine::PlatformName(platform));
        Run("MainMenu", platform);
        // Reads the button's own flag, so the result does not depend on whether its parents are
        // showing.
        EXPECT_EQ(Find("MenuUI/MainMenu/Quit")->ActiveSelf(), !phone);
        // The options screen as it first shows: its tab bar takes stock of its tabs then.
        Find("MenuUI/OptionsPanel/Screen")->SetActive(true);
        Frames(2);
        // Joining the names with blanks lets one comparison cover which tabs there are, how many,
        // and their order.
        std::string tabs;
        for (game::CategoryButton* tab : Find("MenuUI/OptionsPanel/Screen/Window/Tabs")->GetComponent<game::ToggleGroupHandler>()->Buttons())
            tabs += (tabs.empty() ? "" : " ") + tab->Object().Name();
        EXPECT_EQ(tabs, phone ? "Graphics Audio Controls Game" : "Display Graphics Audio Controls Game");
        EXPECT_EQ(Shown("MenuUI/OptionsPanel/Screen/Window/Pages/Display"), !phone) << "the first tab's page shows";
        engine::Engine::Shutdown();
        started_ = false;
    }
}

}  // namespace
