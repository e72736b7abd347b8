// The shipped button prompts in a real window with a (virtual) PS-style and Xbox-style pad, the
// keyboard and the mouse: the icon of the device in hand is on screen after the input manager's
// next poll. With IB_TEST_SHOTS set to a directory, the frames are saved there to look at.
#include <SDL2/SDL.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/DataDir.h"
#include "engine/core/DisplayMode.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "game/input/InputManager.h"
#include "platform/sdl/Screenshot.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using Module = game::InputManager::LastActiveControlModule;

class PromptsWindowTest : public WindowTest {
protected:
    void Begin(const char* scene) {
        game::RegisterTypes();
        data_ = std::filesystem::temp_directory_path() / ("ib-prompts-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_);
        ps_ = Attach("PS Test Pad", 0x054C, 0x09CC);      // a DualShock 4's ids
        xbox_ = Attach("Xbox Test Pad", 0x045E, 0x02EA);  // an Xbox One pad's
        engine::EngineOptions options;
        options.contentDir = std::string(IB_TEST_DIR) + "/../content";
        options.dataDir = data_;
        options.firstScene = scene;
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        game::GameOptions run;
        run.language = "English";
        game::SetGameOptions(run);
        std::string error;
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
        engine::DisplayMode::RequestResolution(1280, 720);
        Drain(3);
        // A virtual axis starts at the middle of its range, which for a trigger is half pulled:
        // let go of them, or the pads would be in use all along.
        for (SDL_Joystick* pad : {ps_, xbox_}) {
            SetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            SetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        }
        Drain(3);
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        game::SetGameOptions({});
        for (SDL_Joystick* pad : {ps_, xbox_}) {
            if (!pad) continue;
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
            SDL_JoystickClose(pad);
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

    static SDL_Joystick* Attach(const char* name, Uint16 vendor, Uint16 product) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.nhats = 1;  // a known pad's mapping may put the d-pad on a hat
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    // Through the pad's mapping: a known pad's buttons and axes are not in the controller's order.
    static void SetAxis(SDL_Joystick* pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad));
        const SDL_GameControllerButtonBind bind = gc ? SDL_GameControllerGetBindForAxis(gc, axis) : SDL_GameControllerButtonBind{};
        SDL_JoystickSetVirtualAxis(pad, bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS ? bind.value.axis : axis, value);
    }
    static void SetButton(SDL_Joystick* pad, SDL_GameControllerButton button, Uint8 value) {
        SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad));
        const SDL_GameControllerButtonBind bind = gc ? SDL_GameControllerGetBindForButton(gc, button) : SDL_GameControllerButtonBind{};
        if (bind.bindType == SDL_CONTROLLER_BINDTYPE_HAT) {
            SDL_JoystickSetVirtualHat(pad, bind.value.hat.hat, static_cast<Uint8>(value ? bind.value.hat.hat_mask : SDL_HAT_CENTERED));
            return;
        }
        SDL_JoystickSetVirtualButton(pad, bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON ? bind.value.button : button, value);
    }
    void Press(SDL_Joystick* pad, SDL_GameControllerButton button) {
        SetButton(pad, button, 1);
        Drain(2);
        SetButton(pad, button, 0);
        Drain(2);
    }
    // A push of the right stick: input from the pad that moves nothing in the menus.
    void Nudge(SDL_Joystick* pad) {
        SetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 30000);
        Drain(2);
        SetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);
        Drain(2);
    }
    void MoveMouse() {
        for (int i = 1; i <= 3; ++i) {
            SDL_Event e;
            SDL_zero(e);
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 100 + 40 * i;
            e.motion.y = 100 + 30 * i;
            e.motion.xrel = 40;
            e.motion.yrel = 30;
            SDL_PushEvent(&e);
            Drain(1);
        }
    }
    // Frames until `done`, for at most two seconds of real time: the input manager polls every
    // half second of it.
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < end) Drain(1);
        return done();
    }
    static engine::SceneObject* Find(const std::string& path) { return engine::World::Get().FindByPath(path); }
    static bool On(const std::string& path) {
        engine::SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    platform::Image Keep(const std::string& name) {
        platform::Image shot = Shot();
        if (const char* dir = std::getenv("IB_TEST_SHOTS")) {
            std::string error;
            platform::SavePng(shot, std::filesystem::path(dir) / (name + ".png"), error);
        }
        return shot;
    }
    // The mean colour of the frame where the image at `path` is drawn.
    static engine::Color MeanOver(const platform::Image& frame, const std::string& path) {
        const engine::UiRect r = Find(path)->GetComponent<engine::Graphic>()->ScreenRect();
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Right()); ++x, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += frame.At(x, y, c);
        if (n == 0) return {};
        return {static_cast<float>(sum[0] / n / 255), static_cast<float>(sum[1] / n / 255), static_cast<float>(sum[2] / n / 255)};
    }

    std::filesystem::path data_;
    SDL_Joystick* ps_ = nullptr;
    SDL_Joystick* xbox_ = nullptr;
};

const std::string TITLE_ICON = "MenuUI/TitleScreen/Prompt/Hint/Row/Icon/";
const std::string TAB_HINTS = "MenuUI/OptionsPanel/Screen/Window/Tabs/Hints/";

// The title's start key and the options screen's tab keys, switched by each device in turn. The
// tab keys are what the frame shows: the keyboard's light keys, the pads' dark shoulder buttons.
TEST_F(PromptsWindowTest, TheMenusShowTheKeysOfTheDeviceInHand) {
    Begin("MainMenu");
    MoveMouse();
    ASSERT_TRUE(Until([] { return game::InputManager::CurrentActiveControlModule() == Module::Mouse; }));
    Keep("prompts-title-keyboard");
    EXPECT_TRUE(On(TITLE_ICON + "Keyboard"));
    Nudge(ps_);
    ASSERT_TRUE(Until([] { return On(TITLE_ICON + "PS"); }));
    Keep("prompts-title-ps");
    MoveMouse();
    ASSERT_TRUE(Until([] { return On(TITLE_ICON + "Keyboard"); }));
    Nudge(xbox_);
    ASSERT_TRUE(Until([] { return On(TITLE_ICON + "Xbox"); }));
    Keep("prompts-title-xbox");

    Press(xbox_, SDL_CONTROLLER_BUTTON_A);  // past the title screen
    ASSERT_TRUE(Until([] { return On("MenuUI/MainMenu"); }));
    for (int i = 0; i < 4 && !On("MenuUI/OptionsPanel/Screen"); ++i) {
        engine::Selectable* s = engine::UiSystem::Get().Selected();
        Press(xbox_, s && s->Object().Name() == "Options" ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    }
    ASSERT_TRUE(Until([] { return On(TAB_HINTS + "Xbox"); }));
    Drain(10);  // the screen's fade
    const engine::Color lb = MeanOver(Keep("prompts-options-xbox"), TAB_HINTS + "Xbox/Previous");
    MoveMouse();
    ASSERT_TRUE(Until([] { return On(TAB_HINTS + "Keyboard"); }));
    const engine::Color q = MeanOver(Keep("prompts-options-keyboard"), TAB_HINTS + "Keyboard/Previous");
    Nudge(ps_);
    ASSERT_TRUE(Until([] { return On(TAB_HINTS + "PS"); }));
    const engine::Color l1 = MeanOver(Keep("prompts-options-ps"), TAB_HINTS + "PS/Previous");
    EXPECT_FALSE(On(TAB_HINTS + "Xbox"));
    EXPECT_FALSE(On(TAB_HINTS + "Keyboard"));
    EXPECT_GT(q.r + q.g + q.b, 2 * (lb.r + lb.g + lb.b)) << "Q's light key, not a dark shoulder button";
    EXPECT_GT(q.r + q.g + q.b, 2 * (l1.r + l1.g + l1.b));
}

// In play: the HUD's pause key, the pause panel's select and resume, the how-to-play page's
// controls, each for the pad that paused.
TEST_F(PromptsWindowTest, PauseAndHowToPlayShowThePadsButtons) {
    Begin("Level1");
    for (SDL_Joystick* pad : {ps_, xbox_}) {
        const std::string kind = pad == ps_ ? "PS" : "Xbox";
        MoveMouse();
        ASSERT_TRUE(Until([] { return On("GameUI/IngameUi/PauseHint/Row/Icon/Keyboard"); }));
        Nudge(pad);
        ASSERT_TRUE(Until([&] { return On("GameUI/IngameUi/PauseHint/Row/Icon/" + kind); })) << kind;
        Keep("prompts-hud-" + kind);
        Press(pad, SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(Until([] { return On("GameUI/PauseMenu"); }));
        EXPECT_TRUE(On("GameUI/PauseMenu/Hints/Resume/Prompt/Row/Icon/" + kind));
        Drain(10);
        // The select button: the PS pad's blue cross, the Xbox pad's green A.
        const engine::Color select = MeanOver(Keep("prompts-pause-" + kind), "GameUI/PauseMenu/Hints/Select/Prompt/Row/Icon/" + kind);
        if (pad == ps_) {
            EXPECT_GT(select.b, select.g);
        } else {
            EXPECT_GT(select.g, select.b);
        }
        for (int i = 0; i < 6 && !On("GameUI/HowToPlay"); ++i) {
            engine::Selectable* s = engine::UiSystem::Get().Selected();
            Press(pad, s && s->Object().Name() == "HowToPlay" ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        ASSERT_TRUE(Until([] { return On("GameUI/HowToPlay"); }));
        EXPECT_TRUE(On("GameUI/HowToPlay/Window/DeviceHighlight/" + kind));
        EXPECT_TRUE(On("GameUI/HowToPlay/Window/DeviceBadges/" + kind));
        Keep("prompts-howtoplay-" + kind);
        Press(pad, SDL_CONTROLLER_BUTTON_B);  // back to the pause panel
        ASSERT_TRUE(Until([] { return On("GameUI/PauseMenu"); }));
        Press(pad, SDL_CONTROLLER_BUTTON_B);  // and on with the game
        ASSERT_TRUE(Until([] { return On("GameUI/IngameUi"); }));
    }
}

}  // namespace
}  // namespace platformtest
