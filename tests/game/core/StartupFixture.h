/*
 * Gives start-up tests a ready main menu and a filled term table, and short ways to reach the
 * parts of the title screen and to press buttons. The set-up writes the terms and loads them
 * before the menu scene is put in place, so its texts have terms to look up. A test then starts
 * the scene itself, and only from then on do the helpers that find objects work. Language, game
 * options, touch emulation and platform are static state, which the tear-down puts back.
 */
#pragma once
// The start-up flow on a small generated game: the main menu scene with its title screen, the
// language row and the language choice, a term table with the prompts in both languages, and
// start-up screens made per test.
#include <string>

#include "engine/input/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/GameOptions.h"
#include "game/core/TitleScreen.h"
#include "game/localization/LanguageHandler.h"
#include "game/localization/LanguageSwitchButton.h"
#include "packages/character/TouchPointers.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/localization/Localize.h"

namespace startuptest {

// The first column is the key, and each further heading is the name of a language whose texts
// stand below it. The three keys are the prompts the title screen can show.
inline constexpr const char* TERMS =
    "Key,English,Arabic\n"
    "TapToStart,Tap to start,انقر للبدء\n"
    "PressToStart,Press any key to start,اضغط أي زر للبدء\n"
    "PressButtonToStart,Press any button to start,اضغط أي زر للبدء\n";

// The main menu scene as shipped, in small: the main menu hidden behind the title screen, whose
// whole area starts the game, the language row, and the language choice waiting for the title.
inline constexpr const char* MAIN_MENU = R"({"objects": [{"template": "templates/Bootstrap.json"},
 {"name": "UI", "components": [{"type": "Canvas"}, {"type": "PanelsManager"}], "children": [
  {"name": "Menu", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "MainMenu"}]},
  {"name": "Options", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "Options"}]},
  {"name": "Title", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "TitleScreen", "_panelName": "TitleScreenPanel", "_messageLocalize": "UI/Title/Prompt", "_languageSwitch": "UI/Title/Row"}],
   "children": [
    {"name": "Start", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": "#00000001"}, {"type": "Button", "navigation": "None",
        "onClick": [{"target": "UI/Title", "component": "TitleScreen", "method": "PressStart"}]}]},
    {"name": "Prompt", "components": [{"type": "RectLayout"}, {"type": "Text", "text": "start"}, {"type": "Localize", "term": "TapToStart"}]},
    {"name": "Row", "components": [{"type": "RectLayout", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [400, 60]},
       {"type": "LanguageSwitchButton", "_englishButton": "UI/Title/Row/English", "_arabicButton": "UI/Title/Row/Arabic"}],
     "children": [
      {"name": "English", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
         {"type": "Image"}, {"type": "Button", "navigation": "None"}]},
      {"name": "Arabic", "components": [{"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Image"}, {"type": "Button", "navigation": "None"}]}]}]},
  {"name": "Choice", "components": [{"type": "RectLayout"}, {"type": "LanguageHandler", "_showAfterPanel": "UI/Title"}], "children": [
    {"name": "Language", "active": false, "components": [{"type": "RectLayout"},
       {"type": "Panel", "_panelName": "LanguageSelection", "_firstSelectedUi": "UI/Choice/Language/English"}],
     "children": [
      {"name": "English", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Button",
         "onClick": [{"target": "UI/Choice", "component": "LanguageHandler", "method": "SetEnglishLanguage"}]}]},
      {"name": "Arabic", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Button",
         "onClick": [{"target": "UI/Choice", "component": "LanguageHandler", "method": "SetLanguageArabic"}]}]}]}]}
 ]}]})";

// The helpers look objects up by path on every call and hold no pointers, so they stay right after
// a scene is loaded again. They follow the paths in MAIN_MENU, and a name changed there must be
// changed here too.
class StartupTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Localization is static, so terms or a language left by an earlier test have to go before
        // this test's table is loaded.
        localization::LocalizationManager::Reset();
        // Has to be on disk before Initialize, which reads it.
        content_.Write("localization/terms.csv", TERMS);
        // A fatal failure here skips the test's body, so no test runs with an empty term table.
        ASSERT_TRUE(localization::LocalizationManager::Initialize());
        // Only writes the scene; each test starts it, and can set options, the platform or a
        // stored language beforehand.
        Scene("MainMenu", MAIN_MENU);
    }
    void TearDown() override {
        // The base class ends the run first, and the static state is put back after it, so nothing
        // of the running game sees the change.
        GameTest::TearDown();
        localization::LocalizationManager::Reset();
        game::SetGameOptions({});
        // Like the options and the platform, this is a setting for the whole process and would
        // carry over into the next test.
        character::TouchPointers::SetMouseEmulation(false);
        engine::Platform::Reset();
    }

    // The language in use now, held in memory; StoredLanguage is the one saved for the next run,
    // and the two can differ.
    static std::string Language() { return localization::LocalizationManager::CurrentLanguage(); }
    // The default tells a language that was never saved from one that was, so tests can check that
    // nothing has been stored.
    static std::string StoredLanguage() { return engine::Preferences::GetString(game::LanguageHandler::LANGUAGE_SAVE_TAG, "(none)"); }
    // Valid only while the main menu scene is loaded, as neither the object nor the component is
    // checked for null. The same holds for the helpers below that look up a path.
    static game::TitleScreen& Title() { return *Find("UI/Title")->GetComponent<game::TitleScreen>(); }
    static game::LanguageSwitchButton& Row() { return *Find("UI/Title/Row")->GetComponent<game::LanguageSwitchButton>(); }
    static game::LanguageHandler& Handler() { return *Find("UI/Choice")->GetComponent<game::LanguageHandler>(); }
    // The key rather than the displayed text, so a check of which prompt is shown does not depend
    // on the language.
    static std::string PromptTerm() { return Find("UI/Title/Prompt")->GetComponent<localization::Localize>()->term; }
    // Calls the button directly, without a pointer or a position, so it works whatever lies on
    // top. What a touch at a given place would hit has to be tested through the input devices
    // instead.
    static void Click(const std::string& path) { Find(path)->GetComponent<engine::Button>()->Press(); }
    // The raw text of the preferences file, for checking that a value was really written out and
    // not just set in memory.
    std::string DiskFile() const { return Read(dataDir_ / "prefs.txt"); }

    // Holds the button for exactly one frame and runs a second one for the release. Without the
    // release frame the button would still count as held, and another press of it would not be
    // seen as new.
    void PressPad(int id, engine::GamepadButton button) {
        engine::InputDevices::QueueJoystickButton(id, button, true);
        Frame();
        engine::InputDevices::QueueJoystickButton(id, button, false);
        Frame();
    }
};

}  // namespace startuptest
