// The shipped menus in a real window, in both languages: the how-to-play columns read from the left
// edge in English and from the right edge in Arabic, and the main menu and the HUD draw their
// texts. With IB_TEST_SHOTS set to a directory, the frames are saved there to look at.

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/RectLayout.h"
#include "game/ui/panels/PanelsManager.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

class MenuWindowTest : public GameWindowTest {
protected:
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
};

TEST_F(MenuWindowTest, TheControlsPageReadsFromTheLanguagesOwnEdge) {
    for (const char* language : {"English", "Arabic"}) {
        SCOPED_TRACE(language);
        StartGame("MainMenu", language);
        Drain(2);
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
    StartGame("Level1", "English");
    Drain(2);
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
