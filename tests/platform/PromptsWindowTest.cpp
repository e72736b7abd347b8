// The shipped button prompts in a real window with a (virtual) PS-style and Xbox-style pad, the
// keyboard and the mouse: the icon of the device in hand is on screen after the input manager's
// next poll. With IB_TEST_SHOTS set to a directory, the frames are saved there to look at.
#include <SDL2/SDL.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputManager.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using Module = game::InputManager::LastActiveControlModule;

class PromptsWindowTest : public GameWindowTest {
protected:
    void Begin(const char* scene) {
        ps_ = &AttachPad("PS Test Pad", 0x054C, 0x09CC, 1);  // a DualShock 4's ids
        xbox_ = &AttachPad("Xbox Test Pad", 0x045E, 0x02EA, 1);
        StartGame(scene, "English", true);
        // A virtual axis starts at the middle of its range, which for a trigger is half pulled:
        // let go of them, or the pads would be in use all along.
        for (VirtualPad* pad : {ps_, xbox_}) {
            pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        }
        Drain(3);
    }
    void Press(VirtualPad* pad, SDL_GameControllerButton button) {
        pad->SetButton(button, 1);
        Drain(2);
        pad->SetButton(button, 0);
        Drain(2);
    }
    // A push of the right stick: input from the pad that moves nothing in the menus.
    void Nudge(VirtualPad* pad) {
        pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
        Drain(2);
        pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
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

    VirtualPad* ps_ = nullptr;
    VirtualPad* xbox_ = nullptr;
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
    for (VirtualPad* pad : {ps_, xbox_}) {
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
