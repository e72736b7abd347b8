// The shipped menus in a real window, in both languages: the how-to-play columns read from the left
// edge in English and from the right edge in Arabic, and the main menu and the HUD draw their
// texts. With IB_TEST_SHOTS set to a directory, the frames are saved there to look at.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/DataDir.h"
#include "engine/core/DisplayMode.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/ui/RectLayout.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "game/ui/panels/PanelsManager.h"
#include "platform/sdl/Screenshot.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

class MenuWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        game::RegisterTypes();
        data_ = std::filesystem::temp_directory_path() / ("ib-menu-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_);
    }
    void TearDown() override {
        if (started_) engine::Engine::Shutdown();
        game::SetGameOptions({});
        engine::DisplayMode::SetScreenMode(engine::ScreenMode::Windowed);
        engine::DisplayMode::RequestResolution(WIDTH, HEIGHT);
        Drain(3);
        engine::DisplayMode::Reset();
        engine::RenderPipeline::Reset();
        engine::RenderSettings::Reset();
        engine::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
        WindowTest::TearDown();
    }

    void Begin(const std::string& scene, const std::string& language) {
        if (started_) engine::Engine::Shutdown();
        engine::EngineOptions options;
        options.contentDir = std::string(IB_TEST_DIR) + "/../content";
        options.dataDir = data_;
        options.firstScene = scene;
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        game::GameOptions run;
        run.language = language;  // as --lang: no language question on a first start
        game::SetGameOptions(run);
        std::string error;
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
        started_ = true;
        Drain(5);
    }
    platform::Image Keep(const std::string& name) {
        platform::Image shot = Shot();
        if (const char* dir = std::getenv("IB_TEST_SHOTS")) {
            std::string error;
            platform::SavePng(shot, std::filesystem::path(dir) / (name + ".png"), error);
        }
        return shot;
    }
    // Ink in the left and the right third of an object's rect on the screen.
    static std::pair<int, int> InkThirds(const platform::Image& shot, const std::string& path) {
        engine::SceneObject* o = engine::World::Get().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {0, 0};
        const engine::UiRect r = engine::RectLayout::RectOf(*o);
        const int x0 = static_cast<int>(r.Left()), x1 = static_cast<int>(r.Left() + r.width);
        const int y0 = static_cast<int>(r.Top()), y1 = static_cast<int>(r.Top() + r.height);
        const int third = (x1 - x0) / 3;
        return {Ink(shot, x0, y0, x0 + third, y1, 160), Ink(shot, x1 - third, y0, x1, y1, 160)};
    }

    std::filesystem::path data_;
    bool started_ = false;
};

TEST_F(MenuWindowTest, TheControlsPageReadsFromTheLanguagesOwnEdge) {
    for (const char* language : {"English", "Arabic"}) {
        SCOPED_TRACE(language);
        Begin("MainMenu", language);
        game::PanelsManager::Instance()->ShowPanel(game::Panels::MainMenu);
        Drain(3);
        const platform::Image menu = Keep(std::string("menu-") + language);
        EXPECT_GT(Ink(menu, 0, 0, menu.width, menu.height, 200), 1000) << "the menu's labels are drawn";
        game::PanelsManager::Instance()->ShowPanel(game::Panels::HowToPlay);
        Drain(3);
        const platform::Image page = Keep(std::string("how-to-play-") + language);
        const bool rightToLeft = std::string(language) == "Arabic";
        for (const char* column : {"Keyboard", "Pad", "Touch"}) {
            const auto [left, right] = InkThirds(page, std::string("MenuUI/HowToPlay/Window/") + column + "/Text");
            EXPECT_GT(left + right, 200) << column;
            if (rightToLeft) {
                EXPECT_GT(right, left * 3 / 2) << column;
            } else {
                EXPECT_GT(left, right * 3 / 2) << column;
            }
        }
    }
}

TEST_F(MenuWindowTest, TheHudDrawsItsHealthCompassAndPauseButton) {
    Begin("Level1", "English");
    Drain(60);  // past the opening fade
    const platform::Image hud = Keep("hud");
    for (const char* piece : {"GameUI/IngameUi/HealthBar/Track/Fill", "GameUI/IngameUi/Compass", "GameUI/IngameUi/PauseButton/Icon"}) {
        engine::SceneObject* o = engine::World::Get().FindByPath(piece);
        ASSERT_NE(o, nullptr) << piece;
        const engine::UiRect r = engine::RectLayout::RectOf(*o);
        EXPECT_GT(Ink(hud, static_cast<int>(r.Left()), static_cast<int>(r.Top()), static_cast<int>(r.Left() + r.width), static_cast<int>(r.Top() + r.height), 120),
                  20)
            << piece;
    }
}

}  // namespace
}  // namespace platformtest
