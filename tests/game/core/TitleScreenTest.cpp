/*
 * Checks the title screen: which start prompt it shows for the platform and the device in use,
 * which inputs leave it, and when a language picked on its row is stored. Each test goes to the
 * title through StartOnTitle, sends a key, a pad button, a click or a direct call to the row, lets
 * time pass and then reads the shown panel, the current language and the stored one. World,
 * scenes, input devices and localization are shared by the whole process, so the tests that loop
 * over cases reset what the last case left before they start the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/core/StartupFixture.h"
#include "game/input/InputManager.h"

using namespace game;
using startuptest::StartupTest;

namespace {

class TitleScreenTest : public StartupTest {
protected:
    // A stored language means the first-start question is already answered, so leaving the title
    // leads to the menu. Tests that call DeleteAll undo this and meet the language question
    // instead.
    void SetUp() override {
        StartupTest::SetUp();
        engine::Preferences::SetString("Language", "English");
    }
    // ASSERT_EQ needs a function returning void, and on failure it leaves this helper, not the
    // test that called it.
    void StartOnTitle() {
        Start("MainMenu");
        ASSERT_EQ(Shown(), std::vector<std::string>{"Title"});
    }
};

TEST_F(TitleScreenTest, ThePromptSpeaksOfTheDeviceInHand) {
    enum class Device { Keyboard, Mouse, Pad };
    struct Case {
        const char* platform;
        bool touchPlay;
        Device device;
        const char* term;
    };
    // Touch play or a phone platform turns the keyboard and mouse prompt into TapToStart, but a
    // pad wins over both: Android with a pad still expects PressButtonToStart.
    const Case cases[] = {
        {"LinuxPlayer", false, Device::Keyboard, "PressToStart"},  {"LinuxPlayer", false, Device::Mouse, "PressToStart"},
        {"LinuxPlayer", false, Device::Pad, "PressButtonToStart"}, {"LinuxPlayer", true, Device::Keyboard, "TapToStart"},
        {"LinuxPlayer", true, Device::Mouse, "TapToStart"},        {"Android", false, Device::Keyboard, "TapToStart"},
        {"IPhonePlayer", false, Device::Mouse, "TapToStart"},      {"Android", false, Device::Pad, "PressButtonToStart"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.touchPlay ? " touch" : "") + " device " + std::to_string(static_cast<int>(c.device)));
        // The resets come first, because platform, touch emulation and pad must be in place before
        // the scene starts: the prompt is checked with no frame run in between.
        engine::World::Reset();
        engine::Scenes::Reset();
        engine::InputDevices::Reset();
        engine::Platform::OverrideCurrent(*engine::ParsePlatform(c.platform));
        character::TouchPointers::SetMouseEmulation(c.touchPlay);
        // Connecting the pad is enough to make it the device in hand; no button is pressed in this
        // case.
        if (c.device == Device::Pad) engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::XboxOne);
        StartOnTitle();
        if (c.device == Device::Mouse) UseMouse();
        EXPECT_EQ(PromptTerm(), c.term);
        EXPECT_EQ(Title().PromptTerm(), c.term);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Title"});
    }
}

TEST_F(TitleScreenTest, ThePromptChangesInThePollThatNoticesAnotherDevice) {
    engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::DualShock4);
    StartOnTitle();
    EXPECT_EQ(PromptTerm(), "PressButtonToStart");
    // A stick is pad input that starts nothing.
    engine::InputDevices::SetJoystickAxis(1, engine::GamepadAxis::LeftStickY, 0.0f);
    UseMouse();
    ASSERT_EQ(InputManager::CurrentActiveControlModule(), InputManager::LastActiveControlModule::Mouse);
    EXPECT_EQ(PromptTerm(), "PressToStart");

    // The stick is pushed far enough to count as pad input, yet the title must stay open, as the
    // last check of this test shows.
    engine::InputDevices::SetJoystickAxis(1, engine::GamepadAxis::LeftStickY, 0.9f);
    int frames = 0;
    // The active device changes only when it is polled, some frames after the input. Until then
    // the old prompt must stand. The limit of 60 frames turns a poll that never comes into a
    // failure instead of an endless loop.
    while (InputManager::CurrentActiveControlModule() != InputManager::LastActiveControlModule::Controller && frames < 60) {
        EXPECT_EQ(PromptTerm(), "PressToStart") << "before the poll, frame " << frames;
        Frame();
        ++frames;
    }
    ASSERT_LT(frames, 60);
    // No frame runs between the end of the loop and this check, so a prompt that followed one
    // frame late would fail.
    EXPECT_EQ(PromptTerm(), "PressButtonToStart") << "in the frame of the poll";
    EXPECT_EQ(Find("UI/Title/Prompt")->GetComponent<engine::Text>()->text, "Press any button to start");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Title"});
}

TEST_F(TitleScreenTest, AnyKeyOrPadButtonStartsButModifiersAndTheRowsStepsDoNot) {
    struct Case {
        const char* what;
        std::function<void()> input;
        bool starts;
        const char* language;  // afterwards
    };
    // These build the input now and run it later, once the case has its fresh devices and its pad.
    // The key or button is captured by value because the parameter is gone by then.
    auto key = [this](engine::Key k) { return [this, k] { PressKey(k); }; };
    auto pad = [this](engine::GamepadButton b) { return [this, b] { PressPad(1, b); }; };
    // A step to the right (RightArrow) and a step to the left (A, DpadLeft) both lead from English
    // to Arabic, and neither starts the game. Modifiers and Guide change nothing at all.
    const Case cases[] = {
        {"Return", key(engine::Key::Return), true, "English"},
        {"Escape", key(engine::Key::Escape), true, "English"},
        {"F", key(engine::Key::F), true, "English"},
        {"UpArrow", key(engine::Key::UpArrow), true, "English"},
        {"LeftShift", key(engine::Key::LeftShift), false, "English"},
        {"RightAlt", key(engine::Key::RightAlt), false, "English"},
        {"RightArrow", key(engine::Key::RightArrow), false, "Arabic"},
        {"A", key(engine::Key::A), false, "Arabic"},
        {"pad South", pad(engine::GamepadButton::South), true, "English"},
        {"pad Start", pad(engine::GamepadButton::Start), true, "English"},
        {"pad DpadLeft", pad(engine::GamepadButton::DpadLeft), false, "Arabic"},
        {"pad Guide", pad(engine::GamepadButton::Guide), false, "English"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Reset();
        engine::Scenes::Reset();
        engine::InputDevices::Reset();
        // The language outlives the resets above, so a case that ended in Arabic would otherwise
        // spoil the next one.
        localization::LocalizationManager::SetCurrentLanguage("English");
        engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::XboxOne);
        StartOnTitle();
        c.input();
        // Longer than the tenth of a second a close can take, so a title still shown here has
        // really not been started.
        Seconds(0.2);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.starts ? "Menu" : "Title"});
        EXPECT_EQ(Language(), c.language);
    }
}

TEST_F(TitleScreenTest, StartingAfterChangingTheLanguageStoresItAfterATenthOfASecond) {
    StartOnTitle();
    Click("UI/Title/Row/Arabic");
    EXPECT_EQ(Language(), "Arabic");
    EXPECT_EQ(PromptTerm(), "PressToStart");
    EXPECT_EQ(Find("UI/Title/Prompt")->GetComponent<localization::Localize>()->Translation(),
              *localization::LocalizationManager::GetTranslation("PressToStart")) << "re-localized at once";
    EXPECT_EQ(StoredLanguage(), "English");

    PressKey(engine::Key::Return);
    // The language was changed, so the title stays up for 0.1 s before it stores the choice and
    // gives way to the menu.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Title"}) << "still closing";
    Seconds(0.1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Menu"});
    EXPECT_EQ(StoredLanguage(), "Arabic");
    // The file is read as well, so a preference that was set but not saved would fail here.
    EXPECT_NE(DiskFile().find("s Language Arabic"), std::string::npos);
}

TEST_F(TitleScreenTest, StartingWithoutAChangeLeavesTheStoredLanguageAlone) {
    engine::Preferences::DeleteAll();
    // The language is changed behind the title's back, not picked on its row, so starting must not
    // store it. With nothing to store there is no delay either: one frame is enough to reach the
    // language question.
    localization::LocalizationManager::SetCurrentLanguage("Arabic");
    StartOnTitle();
    Click("UI/Title/Start");
    Frame();
    EXPECT_EQ(StoredLanguage(), "(none)");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Language"});
}

TEST_F(TitleScreenTest, OnAFirstStartALanguagePickedOnTheTitleAnswersTheQuestion) {
    engine::Preferences::DeleteAll();
    StartOnTitle();
    // Nothing is stored, so the question is still open. The pick on the row has to close it, or
    // the start would lead to the Language panel and not to the menu.
    ASSERT_TRUE(Handler().LanguagePanelPending());
    Click("UI/Title/Row/Arabic");
    Click("UI/Title/Start");
    Seconds(0.15);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Menu"});
    EXPECT_EQ(StoredLanguage(), "Arabic");
    EXPECT_FALSE(Handler().LanguagePanelPending());
}

TEST_F(TitleScreenTest, TheRowClosesTheTitleOnceAndHoldsTheLanguageWhileClosing) {
    StartOnTitle();
    // Index 1 is Arabic. Saving starts the 0.1 s close, and from then on the row must ignore
    // changes, steps and further saves.
    Row().OnLanguageChanged(1);
    Row().SaveCurerentLanguage();
    Seconds(0.05);
    Row().OnLanguageChanged(0);  // too late: the title is closing with Arabic
    Row().StepLanguage();
    Row().SaveCurerentLanguage();
    EXPECT_EQ(Language(), "Arabic");
    // Now 0.11 s after the first save. Had the second save at 0.05 s restarted the delay, the
    // title would stay up until 0.15 s and the checks below would fail.
    Seconds(0.06);
    EXPECT_EQ(StoredLanguage(), "Arabic");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Menu"});
    // Nothing comes after: no second close puts the main menu back over what the player opened.
    Panels().ShowPanel(Panels::Options);
    Seconds(0.3);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Options"});
}

TEST_F(TitleScreenTest, TheCurrentLanguageIsMarkedOnTheRowWhoeverChangesIt) {
    StartOnTitle();
    // The marked button is fully opaque, the others are fainter.
    auto color = [](const char* path) { return Find(path)->GetComponent<engine::Image>()->color.a; };
    EXPECT_FLOAT_EQ(color("UI/Title/Row/English"), 1.0f);
    EXPECT_LT(color("UI/Title/Row/Arabic"), 1.0f);
    localization::LocalizationManager::SetCurrentLanguage("Arabic");  // the options screen, say
    // No frame has run since the change, so the row has to react to the change itself and not to a
    // later update.
    EXPECT_LT(color("UI/Title/Row/English"), 1.0f);
    EXPECT_FLOAT_EQ(color("UI/Title/Row/Arabic"), 1.0f);
}

TEST_F(TitleScreenTest, AClickedLanguageButtonDoesNotKeepTheSelectionForTheStartKeys) {
    StartOnTitle();  // no pad: the keyboard is the device
    // The button is selected by hand before the click. If the click left it selected, Space could
    // press the button again instead of starting the game.
    engine::UiSystem::Get().SetSelected(Find("UI/Title/Row/Arabic")->GetComponent<engine::Selectable>());
    Click("UI/Title/Row/Arabic");
    EXPECT_EQ(Selected(), nullptr);
    PressKey(engine::Key::Space);
    Seconds(0.1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Menu"});
    EXPECT_EQ(StoredLanguage(), "Arabic");
}

}  // namespace
