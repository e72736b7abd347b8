/*
 * Checks which UI panels are visible, which widget is selected and how the black fade behaves,
 * using the fixture's shared game UI. Tests start a scene, switch panels by identifier through the
 * panels manager, and then compare the visible panels or the selected object. Selection also
 * depends on the input device last used, so several tests set the device before they look. The
 * fade tests advance time in known amounts and read the alpha of the fade's canvas group.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/GameFixture.h"
#include "game/ui/panels/FadeFromBlack.h"

using namespace game;

namespace {

// Both helpers look below the canvas "UI", so the paths given to Button() leave that part out, as
// in "Pause/Continue".
class PanelsTest : public gametest::GameTest {
protected:
    static engine::SceneObject* Button(const char* path) { return Find(std::string("UI/") + path); }
    static float FadeAlpha() { return Find("UI/Fade")->GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(PanelsTest, GameLevelsStartWithTheHudOrTheStoryAndOtherScenesKeepTheirAuthoredPanels) {
    // The main menu screen starts visible too, so that "left as authored" shows.
    std::string ui = gametest::GAME_UI;
    // This must match the template text exactly: were it not found, replace() would throw instead
    // of letting the test run on an unchanged UI.
    const std::string menu = R"({"name": "Menu", "active": false)";
    ui.replace(ui.find(menu), menu.size(), R"({"name": "Menu", "active": true)");
    content_.Write("templates/GameUI.json", ui);
    using V = std::vector<std::string>;
    // In the first four scenes the wrongly active menu is hidden and one panel remains. The others
    // are left alone, so the HUD and the menu both stay visible.
    const std::pair<const char*, V> cases[] = {{"HQ", {"Story"}},           {"HUB", {"Hud"}},          {"Level2", {"Hud"}},
                                               {"OmbrikSplash", {"Hud"}},   {"MainMenu", {"Hud", "Menu"}}, {"Logo", {"Hud", "Menu"}},
                                               {"TarnSplash", {"Hud", "Menu"}}, {"GameWonScene", {"Hud", "Menu"}}};
    Build();
    for (const auto& [scene, shown] : cases) {
        Restart();
        Start(scene);
        EXPECT_EQ(Shown(), shown) << scene;
    }
}

TEST_F(PanelsTest, OnePanelAtATimeByIdentifier) {
    Start("Level1");
    Panels().ShowPanel(Panels::PauseMenu);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Pause"});
    Panels().ShowPanel(Panels::QuestCharacterDialog);  // no panel of this scene carries it
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    // The field is set from JSON text, hence the escaped quotes. Two panels now share the
    // identifier "Options".
    gametest::SetField(*Find("UI/HowToPlay")->GetComponent<Panel>(), "_panelName", "\"Options\"");
    Panels().ShowPanel(Panels::Options);  // all panels with the identifier show
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Options", "HowToPlay"}));
    Panels().ShowPanel(Panels::IngameUi);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
}

TEST_F(PanelsTest, AShownPanelSelectsItsFirstWidgetWithKeyboardOrPadButNotWithTheMouse) {
    enum class Device { Keyboard, Pad, Mouse };
    const std::pair<Device, const char*> cases[] = {{Device::Keyboard, "Continue"}, {Device::Pad, "Continue"}, {Device::Mouse, nullptr}};
    Build();
    for (const auto& [device, selected] : cases) {
        Restart();
        // The pad only has to be connected before the start to count as the device in use; no
        // button is pressed.
        if (device == Device::Pad) engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic);
        Start("Level1");
        if (device == Device::Keyboard) UseKeyboard();
        if (device == Device::Mouse) UseMouse();
        Panels().ShowPanel(Panels::PauseMenu);
        EXPECT_EQ(Selected(), selected ? Button((std::string("Pause/") + selected).c_str()) : nullptr) << static_cast<int>(device);
    }

    // Showing the visible panel again selects its first widget again.
    engine::UiSystem::Get().SetSelected(Button("Pause/Restart")->GetComponent<engine::Selectable>());
    // The loop ended with the mouse, with which showing a panel selects nothing, so the keyboard
    // has to take over first.
    UseKeyboard();
    Panels().ShowPanel(Panels::PauseMenu);
    EXPECT_EQ(Selected(), Button("Pause/Continue"));
}

TEST_F(PanelsTest, APanelThatStartsActiveSelectsItsFirstWidgetByTheFirstFrame) {
    std::string ui = gametest::GAME_UI;
    const std::string options = R"({"name": "Options", "active": false)";
    ui.replace(ui.find(options), options.size(), R"({"name": "Options", "active": true)");
    content_.Write("templates/GameUI.json", ui);
    // A menu scene keeps its authored panels. A game level would hide the options page in favour
    // of the HUD or the story.
    Start("MainMenu");
    EXPECT_EQ(Selected(), Button("Options/Back"));
}

TEST_F(PanelsTest, SwitchingDeviceWhileAPanelIsShownClearsOrRestoresTheSelection) {
    engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic);
    Start("Level1");
    Panels().ShowPanel(Panels::PauseMenu);
    ASSERT_EQ(Selected(), Button("Pause/Continue"));
    // Going to the mouse clears the selection, and both the pad and the keyboard must bring it
    // back on the panel that is showing.
    UseMouse();
    EXPECT_EQ(Selected(), nullptr);
    UsePad(1);
    EXPECT_EQ(Selected(), Button("Pause/Continue"));  // not the hidden options screen's first widget
    UseMouse();
    UseKeyboard();
    EXPECT_EQ(Selected(), Button("Pause/Continue"));
}

TEST_F(PanelsTest, TheOpeningFadeHoldsBlackThenClearsAndGoes) {
    Start("Level1");
    // Still fully black at 0.5 s, clearing by 0.7 s, and the object is switched off by 1.7 s.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(FadeAlpha(), 1.0f);
    Seconds(0.2);
    EXPECT_LT(FadeAlpha(), 1.0f);
    EXPECT_TRUE(Find("UI/Fade")->ActiveSelf());
    Seconds(1.0);
    EXPECT_FALSE(Find("UI/Fade")->ActiveSelf());
}

TEST_F(PanelsTest, AFadeToBlackCallsBackOnlyOnceBlack) {
    Start("Level1");
    // Two seconds outlast the opening fade, so the fade to black starts from a clear screen.
    Seconds(2.0, 1.0 / 30.0);
    int frames = 0;
    // A negative value means the callback has not run yet, as a real alpha is not below 0. The
    // limit of 200 frames ends the loop if it never does.
    float alphaAtCallback = -1;
    Panels().FadeToBlack([&] { alphaAtCallback = FadeAlpha(); }, 4.0f);
    EXPECT_TRUE(Find("UI/Fade")->ActiveSelf());
    while (alphaAtCallback < 0 && frames < 200) {
        Frame(1, 1.0 / 30.0);
        ++frames;
    }
    EXPECT_GE(alphaAtCallback, 1.0f);
    // Four seconds at 30 frames a second are 120 frames; the bounds leave a little room for
    // rounding and for the frame in which the fade starts.
    EXPECT_GE(frames, 119);
    EXPECT_LE(frames, 122);
    Seconds(2.0);
    EXPECT_TRUE(Find("UI/Fade")->ActiveSelf());  // stays black until the scene goes
    EXPECT_GE(FadeAlpha(), 1.0f);
}

TEST_F(PanelsTest, AFadeToBlackDuringTheOpeningFadeWinsAndCallsBack) {
    Start("Level1");
    // At 0.8 s the opening fade is partly clear but not finished, so the two fades overlap.
    Seconds(0.8);
    ASSERT_LT(FadeAlpha(), 1.0f);
    bool called = false;
    Panels().FadeToBlack([&] { called = true; }, 0.5f);
    // Long enough for both fades to have ended: if the opening one were still running, it would
    // have cleared the screen and switched the object off by now.
    Seconds(3.0);
    EXPECT_TRUE(called);
    EXPECT_TRUE(Find("UI/Fade")->ActiveSelf());
    EXPECT_GE(FadeAlpha(), 1.0f);
}

}  // namespace
