/*
 * Starts the main menu under different language settings and checks which language becomes
 * current, what ends up in the preferences and which panel is on screen. A run goes from the
 * stored value or the run's flag, through the title, to either the language question or the menu.
 * World, scenes, preferences and current language are shared static state, so the tests that loop
 * over cases clear what matters to them before each start.
 */
#include <gtest/gtest.h>

#include "game/core/StartupFixture.h"

using namespace game;
using startuptest::StartupTest;

namespace {

class LanguageHandlerTest : public StartupTest {};

// Each row is a full start: store a value, open the scene, check the title, then click through it.
// The question is expected for every row whose stored value is not exactly one of the two names,
// but a warning only where something was stored.
TEST_F(LanguageHandlerTest, TheStoredNameIsAppliedAndAnythingElseAsksAgainOnceTheTitleGivesWay) {
    enum class Stored { Nothing, Text, Number };
    struct Case {
        Stored stored;
        const char* value;
        const char* language;  // current after the start
        bool asks;
        bool warns;
    };
    const Case cases[] = {
        {Stored::Nothing, "", "English", true, false},
        {Stored::Text, "English", "English", false, false},
        {Stored::Text, "Arabic", "Arabic", false, false},
        {Stored::Text, "arabic", "English", true, true},    // letter case counts
        {Stored::Text, " Arabic", "English", true, true},
        {Stored::Text, "", "English", true, true},
        {Stored::Text, "French", "English", true, true},
        {Stored::Number, "1", "English", true, true},       // a key of another type reads as no text
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " stored as " + std::to_string(static_cast<int>(c.stored)));
        // Without this reset a row would inherit from the one before it. The "Arabic" row leaves
        // Arabic current, and the "arabic" row after it expects English, which holds only because
        // the language is put back first.
        engine::World::Reset();
        engine::Scenes::Reset();
        engine::Preferences::DeleteAll();
        localization::LocalizationManager::SetCurrentLanguage("English");
        if (c.stored == Stored::Text) engine::Preferences::SetString(LanguageHandler::LANGUAGE_SAVE_TAG, c.value);
        if (c.stored == Stored::Number) engine::Preferences::SetInt(LanguageHandler::LANGUAGE_SAVE_TAG, 1);
        // The log keeps growing over the rows, so the check further down compares counts. An
        // unusable value has to add exactly one line, not merely leave one somewhere in the log.
        const size_t warningsBefore = log_.Count("neither \"English\" nor \"Arabic\"");

        Start("MainMenu");
        EXPECT_EQ(Language(), c.language);
        // The title screen stays up either way; the question waits until it gives way.
        EXPECT_EQ(Shown(), std::vector<std::string>{"Title"});
        EXPECT_EQ(Handler().LanguagePanelPending(), c.asks);
        EXPECT_EQ(log_.Count("neither \"English\" nor \"Arabic\"") - warningsBefore, c.warns ? 1u : 0u);

        // The click gives the title's place away, and the frame after it lets a waiting question
        // take over before the panels are read.
        Click("UI/Title/Start");
        Frame();
        EXPECT_EQ(Shown(), std::vector<std::string>{c.asks ? "Language" : "Menu"});
    }
}

TEST_F(LanguageHandlerTest, WithoutAPanelToWaitForTheQuestionReplacesWhatTheSceneShows) {
    std::string scene = startuptest::MAIN_MENU;
    const std::string wait = R"("_showAfterPanel": "UI/Title")";
    // Removing the field leaves a comma before the closing brace, which the second replacement
    // then takes out. The order matters, because the text searched for there exists only after
    // this erase. If either search found nothing, the string call would throw, so a changed scene
    // text cannot slip by unnoticed.
    scene.erase(scene.find(wait), wait.size());
    const std::string handler = R"({"type": "LanguageHandler", })";
    scene.replace(scene.find(handler), handler.size(), R"({"type": "LanguageHandler"})");
    Scene("MainMenu", scene);
    Start("MainMenu");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Language"});
    EXPECT_FALSE(Handler().LanguagePanelPending());
}

TEST_F(LanguageHandlerTest, TheQuestionComesUpInTheFrameTheTitleClosesSoTheMainMenuIsNeverDrawnBetween) {
    Start("MainMenu");  // no pad: the keyboard is the device
    // Only the key press is queued here. The release comes later, so the question appears while
    // Return is still down.
    engine::InputDevices::QueueKey(engine::Key::Return, true);
    Frame();
    // Within the same frame the title closed, the main menu was shown and then replaced.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Language"});
    EXPECT_EQ(Selected(), Find("UI/Choice/Language/English"));
    // The English button is already selected when the key comes up. The press that closed the
    // title must not count as an answer too, so the question stays and nothing is stored.
    engine::InputDevices::QueueKey(engine::Key::Return, false);
    Frame();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Language"});
    EXPECT_EQ(StoredLanguage(), "(none)");
}

TEST_F(LanguageHandlerTest, ALanguageButtonStoresOnDiskAtOnceSwitchesAndOpensTheMainMenu) {
    const std::pair<const char*, const char*> cases[] = {{"UI/Choice/Language/Arabic", "Arabic"}, {"UI/Choice/Language/English", "English"}};
    Build();
    for (const auto& [button, language] : cases) {
        engine::World::Reset();
        engine::Scenes::Reset();
        engine::Preferences::DeleteAll();
        // Saving straight after the delete writes the emptied preferences out, so a language found
        // on disk later comes from this round's click.
        engine::Preferences::Save();
        // Each round starts in the other language, otherwise the switch could not be seen. The
        // std::string makes this a comparison of text and not of two pointers.
        localization::LocalizationManager::SetCurrentLanguage(language == std::string("Arabic") ? "English" : "Arabic");
        Start("MainMenu");
        Click("UI/Title/Start");
        Frame();
        Click(button);
        EXPECT_EQ(Language(), language);
        EXPECT_EQ(StoredLanguage(), language);
        // The test itself does not save between the click and this check, so the entry can be on
        // disk only if the button's handling wrote it.
        EXPECT_NE(DiskFile().find(std::string("s Language ") + language), std::string::npos) << DiskFile();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Menu"});
        EXPECT_EQ(engine::Preferences::GetString("Language"), language);
    }
}

TEST_F(LanguageHandlerTest, ALanguageGivenForTheRunWinsOverTheStoredOneAndNothingAsks) {
    // The first row sets the flag against a different stored name. The second has nothing stored,
    // which would bring up the question if there were no flag.
    const std::pair<const char*, const char*> cases[] = {{"Arabic", "English"}, {"", "Arabic"}};  // stored, flag
    Build();
    for (const auto& [stored, flag] : cases) {
        engine::World::Reset();
        engine::Scenes::Reset();
        engine::Preferences::DeleteAll();
        if (*stored) engine::Preferences::SetString("Language", stored);
        // The flag has to be in place before BeforeFirstScene, where the language for the run is
        // settled.
        SetGameOptions(GameOptions{flag});
        BeforeFirstScene();
        Start("MainMenu");
        EXPECT_EQ(Language(), flag) << stored;
        EXPECT_FALSE(Handler().LanguagePanelPending());
        Click("UI/Title/Start");
        Frame();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Menu"});
        // For the row without a stored name this expects the empty string, so it also shows that
        // the flag left no entry behind.
        EXPECT_EQ(engine::Preferences::GetString("Language"), stored) << "the flag is not stored";
    }
}

TEST_F(LanguageHandlerTest, TheStoredChoiceIsAppliedBeforeAnySceneWhereverTheRunStarts) {
    engine::Preferences::SetString("Language", "Arabic");
    BeforeFirstScene();
    EXPECT_EQ(Language(), "Arabic");
    engine::Preferences::SetString("Language", "ARABIC");
    // Arabic is still current from the first half. Going back to English first shows that the
    // misspelt name is not applied.
    localization::LocalizationManager::SetCurrentLanguage("English");
    BeforeFirstScene();
    EXPECT_EQ(Language(), "English");
}

TEST_F(LanguageHandlerTest, OnlyTheTwoNamesAreEverStored) {
    allowErrors_ = true;
    // A valid name goes in first, so a refused one that overwrote or cleared the entry would show
    // up in the loop.
    EXPECT_TRUE(LanguageHandler::StoreLanguage("Arabic"));
    for (const char* name : {"", "arabic", "French"}) {
        EXPECT_FALSE(LanguageHandler::StoreLanguage(name)) << name;
        EXPECT_EQ(engine::Preferences::GetString("Language"), "Arabic") << name;
    }
    EXPECT_TRUE(log_.Contains("only English and Arabic"));
    // With no term table there is no current language, and nothing that would be asked about again.
    localization::LocalizationManager::Reset();
    Start("MainMenu");
    // With no current language there is no name to store, and the earlier choice has to survive
    // the call.
    Handler().SaveCurerentLanguage();
    EXPECT_EQ(engine::Preferences::GetString("Language"), "Arabic");
}

}  // namespace
