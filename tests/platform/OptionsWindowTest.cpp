// The shipped options screen in a real window, played with a (virtual) pad: a resolution picked on
// the screen resizes the window in the next frame, and switching full resolution off halves the
// 3D target in the next frame. With IB_TEST_SHOTS set to a directory, the frames are saved there
// to look at.
#include <SDL2/SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/DataDir.h"
#include "engine/core/Preferences.h"
#include "engine/core/DisplayMode.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "game/settings/OptionsMenuPanel.h"
#include "platform/sdl/Screenshot.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

class OptionsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        game::RegisterTypes();
        data_ = std::filesystem::temp_directory_path() / ("ib-options-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_);
        // An Xbox One pad's ids: SDL takes it for a game controller.
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = 0x045E;
        desc.product_id = 0x02EA;
        desc.name = "Options Test Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(index);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        Drain();

        engine::EngineOptions options;
        options.contentDir = std::string(IB_TEST_DIR) + "/../content";
        options.dataDir = data_;
        options.firstScene = "MainMenu";
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        game::GameOptions run;
        run.language = "English";  // as --lang: no language question on this first start
        game::SetGameOptions(run);
        std::string error;
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
        Drain(3);
        Press(SDL_CONTROLLER_BUTTON_A);  // past the title screen
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        game::SetGameOptions({});
        if (pad_) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
            SDL_JoystickClose(pad_);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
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

    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad_, button, 1);
        Drain(2);
        SDL_JoystickSetVirtualButton(pad_, button, 0);
        Drain(2);
    }
    // Frames until `done`, at most about two seconds of them.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 120 && !done(); ++i) Drain(1);
        return done();
    }
    std::string SelectedPath() {
        engine::Selectable* s = engine::UiSystem::Get().Selected();
        return s ? s->Object().Path() : "";
    }
    platform::Image Keep(const std::string& name) {
        platform::Image shot = Shot();
        if (const char* dir = std::getenv("IB_TEST_SHOTS")) {
            std::string error;
            platform::SavePng(shot, std::filesystem::path(dir) / (name + ".png"), error);
        }
        return shot;
    }

    std::filesystem::path data_;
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
