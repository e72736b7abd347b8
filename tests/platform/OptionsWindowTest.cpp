// The shipped options screen in a real window, played with a (virtual) pad: a resolution picked on
// the screen resizes the window in the next frame, and switching full resolution off halves the
// 3D target in the next frame. With IB_TEST_SHOTS set to a directory, the frames are saved there
// to look at.
#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Preferences.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/settings/OptionsMenuPanel.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

class OptionsWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        pad_ = AttachPad("Options Test Pad").Joystick();
        Drain();
        StartGame("MainMenu", "English");
        Press(SDL_CONTROLLER_BUTTON_A);  // past the title screen
    }

    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad_, button, 1);
        Drain(2);
        SDL_JoystickSetVirtualButton(pad_, button, 0);
        Drain(2);
    }
    std::string SelectedPath() {
        engine::Selectable* s = engine::UiSystem::Get().Selected();
        return s ? s->Object().Path() : "";
    }

    SDL_Joystick* pad_ = nullptr;
};

const std::string PAGES = "MenuUI/OptionsPanel/Screen/Window/Pages/";

TEST_F(OptionsWindowTest, APadPicksAResolutionAndARenderSwitchThatShowInTheNextFrame) {
    const platform::Image menu = Keep("menu");
    EXPECT_EQ(menu.width, 1280) << "the player's resolution (the first entry by default) applies as the screen wakes";
    EXPECT_EQ(menu.height, 720);
    for (int i = 0; i < 3; ++i) Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(SelectedPath(), "MenuUI/MainMenu/Options");
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Until([&] { return SelectedPath() == PAGES + "Display/Resolution"; })) << SelectedPath();
    Keep("options-display");

    // The resolution row's next entry is 1366 x 768: the window takes it in the frame after the step.
    SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    Drain(1);  // the step
    const platform::Image resized = Keep("options-resized");
    EXPECT_EQ(resized.width, 1366);
    EXPECT_EQ(resized.height, 768);
    SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    Drain(2);

    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    ASSERT_TRUE(Until([&] { return SelectedPath() == PAGES + "Graphics/Hdr"; })) << SelectedPath();
    for (int i = 0; i < 4; ++i) Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(SelectedPath(), PAGES + "Graphics/FullResolution");
    Keep("options-graphics");
    const int fullWidth = Backend().GetRenderer().Scene().LastFrame().targetWidth;
    SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    Drain(1);  // the switch goes off
    Keep("options-half");
    EXPECT_EQ(Backend().GetRenderer().Scene().LastFrame().targetWidth, fullWidth / 2);
    SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    Drain(2);

    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(engine::Preferences::GetString("Settings"), "1_0_0_1_1_1_1_False_False_True_True_True_True_False");
}

}  // namespace
}  // namespace platformtest
