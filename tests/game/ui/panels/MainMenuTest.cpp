// The main menu and its pages on a compact menu scene: when continue shows, what each button opens,
// the level list made from the game setup with its locked levels, and the back buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Platform.h"
#include "engine/ui/Button.h"
#include "game/GameFixture.h"
#include "game/core/EventManager.h"
#include "game/ui/panels/LevelButton.h"
#include "game/ui/panels/LevelsPanel.h"
#include "game/ui/panels/PauseMenuHandler.h"
#include "packages/richtext/RichText.h"

using namespace game;

namespace {

// A back button on page `page` of the canvas "UI", its click bound as in the shipped pages.
std::string Back(const std::string& page) {
    // The page name is spliced into the click target, so the button must sit directly under an
    // object of that name on the canvas: Back("Options") calls the component on UI/Options/Back. A
    // page with another parent would leave the binding pointing at nothing.
    return R"({"name": "Back", "components": [{"type": "RectLayout", "anchoredPosition": [0, 300], "sizeDelta": [200, 50]},
        {"type": "Button", "onClick": [{"target": "UI/)" + page + R"(/Back", "component": "BackToMainMenuButton", "method": "BackToMainMenu"}]},
        {"type": "BackToMainMenuButton"}]})";
}
// `name` is the object's name and so its path under the canvas, while `panel` is the identifier
// that ShowPanel matches; the two may differ. The page starts inactive and names its own back
// button as the first widget to select.
std::string Page(const std::string& name, const std::string& panel) {
    return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": ")" + panel +
           R"(", "_firstSelectedUi": "UI/)" + name + R"(/Back"}], "children": [)" + Back(name) + "]}";
}
// The name doubles as the last part of the path by which the panels refer to the button, so it has
// to match their "_...Button" fields.
std::string MenuButton(const std::string& name, int y) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectLayout", "anchoredPosition": [0, )" + std::to_string(y) +
           R"(], "sizeDelta": [300, 50]}, {"type": "Button", "navigation": "Vertical"}]})";
}

// The main menu starts hidden, as behind the title screen; Title() brings it up as closing the title does.
std::string MenuScene() {
    std::string buttons;
    // Seven buttons 70 apart, from -240 up to 180. At a height of 50 this leaves a gap of 20
    // between neighbours, so vertical navigation has distinct rows to move through.
    int y = -240;
    for (const char* name : {"Continue", "NewGame", "Levels", "Options", "HowToPlay", "Credits", "Quit"}) {
        buttons += (buttons.empty() ? "" : ", ") + MenuButton(name, y);
        y += 70;
    }
    // Every page here starts inactive, so nothing shows until a test asks for a panel. The levels
    // page names no first widget and has only an empty parent for its buttons, because they are
    // made from the template and the game setup at run time.
    return R"({"objects": [{"template": "templates/Bootstrap.json"},
      {"name": "UI", "components": [{"type": "Canvas"}, {"type": "PanelsManager"}], "children": [
        {"name": "Menu", "active": false, "components": [{"type": "RectLayout"}, {"type": "MainMenuPanel", "_panelName": "MainMenu",
           "_continueGameButton": "UI/Menu/Continue", "_startGameButton": "UI/Menu/NewGame", "_levelsButton": "UI/Menu/Levels",
           "_optionsButton": "UI/Menu/Options", "_howToPlayButton": "UI/Menu/HowToPlay", "_creditsButton": "UI/Menu/Credits",
           "_exitGameButton": "UI/Menu/Quit"}], "children": [)" +
           buttons + R"(]},
        {"name": "Levels", "active": false, "components": [{"type": "RectLayout"}, {"type": "LevelsPanel", "_panelName": "Levels",
           "_levelButtonTemplate": "templates/LevelButton.json", "_levelsButtonsParent": "UI/Levels/Buttons", "_gameSetup": "data/GameSetup.json",
           "_buttonsPerRow": 5, "_buttonSpacing": [150, 150]}],
         "children": [{"name": "Buttons", "components": [{"type": "RectLayout", "sizeDelta": [800, 300]}]}, )" +
           Back("Levels") + "]}, " + Page("Options", "Options") + ", " + Page("HowToPlay", "HowToPlay") + ", " + Page("Credits", "Credits") +
           "]}]}";
}

// An available button is expected to show Open and hide NotAvailable, a locked one the reverse. So
// the object in `_unlockedButtonGo` is the one seen on a locked button, and the one in
// `_lockImage` is seen on an available one. Keep these pairs together when renaming.
constexpr const char* LEVEL_BUTTON = R"({"root": {"name": "LevelButton", "components": [
    {"type": "RectLayout", "sizeDelta": [120, 120]}, {"type": "Button"},
    {"type": "LevelButton", "_levelNumberText": "LevelButton/Number", "_unlockedButtonGo": "LevelButton/NotAvailable",
     "_lockImage": "LevelButton/Open", "_levelNameLabel": "LevelButton/Name"}],
  "children": [{"name": "Number", "components": [{"type": "RectLayout"}, {"type": "RichText"}]},
               {"name": "Name", "components": [{"type": "RectLayout"}, {"type": "RichText"}, {"type": "Localize"}]},
               {"name": "Open", "components": [{"type": "RectLayout"}]},
               {"name": "NotAvailable", "active": false, "components": [{"type": "RectLayout"}]}]}})";

// A level with the HUD, the pause panel and the two pages it opens, each with its back button.
std::string LevelScene() {
    // Only the HUD starts active, as in play. Options and HowToPlay are made by the same helper as
    // in the menu scene, so their back buttons are bound alike in both and must find the right
    // panel to return to by themselves.
    return R"({"objects": [{"template": "templates/Bootstrap.json"},
      {"name": "UI", "components": [{"type": "Canvas"}, {"type": "PanelsManager"}], "children": [
        {"name": "Hud", "components": [{"type": "RectLayout"}, {"type": "InGameUiPanel", "_panelName": "IngameUi"}]},
        {"name": "Pause", "active": false, "components": [{"type": "RectLayout"}, {"type": "PausePanel", "_panelName": "PauseMenu",
           "_firstSelectedUi": "UI/Pause/Options", "_optionsButton": "UI/Pause/Options", "_howToPlayButton": "UI/Pause/HowToPlay"}],
         "children": [)" +
           MenuButton("Options", 0) + ", " + MenuButton("HowToPlay", 70) + "]}, " + Page("Options", "Options") + ", " +
           Page("HowToPlay", "HowToPlay") + "]}]}";
}

// Build indices run 6, 7, 8 and then repeat, so five levels get 6, 7, 8, 6, 7 and stay within
// three scenes however long the list is. Zero levels give an empty but valid list.
std::string SetupOf(int levels) {
    std::string list;
    for (int i = 0; i < levels; ++i) list += (i ? ", " : "") + std::string(R"({"levelName": "L)") + std::to_string(i) + R"(", "levelBuildIndex": )" + std::to_string(6 + i % 3) + "}";
    return R"({"_gameLevels": [)" + list + "]}";
}

// Each test calls Begin() for a fresh game with the menu up, then drives it through the panels
// manager, direct button presses or keys. Begin() may be called several times in one test, which
// is how the case tables run.
class MainMenuTest : public gametest::GameTest {
protected:
    // Only what is the same for every case is written here. The game setup and the managers
    // template vary with the arguments of Begin() and are written there.
    void SetUp() override {
        GameTest::SetUp();
        content_.Write("templates/LevelButton.json", LEVEL_BUTTON);
        Scene("MainMenu", MenuScene());
        Scene("Level1", LevelScene());
    }
    // A fresh run: `progress` stored under "LevelProgress" (-1: none), `levels` in the game setup
    // (or the setup `setup_` when given).
    void Begin(int progress, int levels = 3, bool debug = false) {
        // The order matters: the old run is torn down first, then the setup, the managers and the
        // saved progress are put in place, and only then the scene starts. The menu decides about
        // its continue button as it wakes, so progress stored after Start() would come too late.
        Restart();
        engine::Platform::Reset();
        content_.Write("data/GameSetup.json", setup_.empty() ? SetupOf(levels) : setup_);
        std::string managers = gametest::MANAGERS;
        // Replacing zero characters inserts the debug flag just before the "_gameSetup" key, and
        // its trailing comma keeps the JSON valid. If the key were missing from the template,
        // replace() would throw rather than let the case run without debug mode.
        if (debug) managers.replace(managers.find(R"("_gameSetup")"), 0, R"("_debugBuild": true, )");
        content_.Write("templates/Managers.json", managers);
        if (progress >= 0) engine::Preferences::SetInt(GameManager::LEVEL_PROGRESS_SAVE_TAG, progress);
        Start("MainMenu");
        Title();
    }
    // The frame after showing the panel lets the menu settle before a test looks at it or sends
    // input.
    void Title() {
        Panels().ShowPanel(Panels::MainMenu);
        Frame();
    }
    static engine::Button* ButtonAt(const std::string& path) { return Find(path)->GetComponent<engine::Button>(); }
    // Call this once the levels page has been shown, as the buttons are made at run time. The
    // pointers are plain ones and must not be kept across a Begin().
    static std::vector<LevelButton*> LevelButtons() {
        std::vector<LevelButton*> out;
        for (const auto& ref : Find("UI/Levels")->GetComponent<LevelsPanel>()->LevelButtons()) out.push_back(ref.Get());
        return out;
    }
    // Both signs have to agree: the NotAvailable picture is hidden and the button takes part in
    // navigation. A button that is only half switched counts as locked.
    static bool Available(LevelButton* b) {
        return !b->Object().Find("NotAvailable")->ActiveSelf() && b->Button()->navigation != engine::NavigationMode::None;
    }
    // Which buttons can be played, as "+" and "-".
    static std::string Availability() {
        std::string out;
        for (LevelButton* b : LevelButtons()) out += Available(b) ? "+" : "-";
        return out;
    }
    // Game setup JSON for the next Begin(); while it is empty, SetupOf() makes the setup from the
    // level count. Once set, it overrides that count.
    std::string setup_;

    void PressPad(engine::GamepadButton button) {
        // Press and release go into separate frames, so that the game sees the button go down and
        // then up.
        engine::InputDevices::QueueJoystickButton(1, button, true);
        Frame();
        engine::InputDevices::QueueJoystickButton(1, button, false);
        Frame();
    }
};

TEST_F(MainMenuTest, ContinueShowsExactlyWhenTheSavedLevelIsAboveZero) {
    struct Case {
        int progress;  // stored; -1: none
        int levels;
        bool debug;
        bool shown;
    };
    // A stored 0 is no completed level; debug mode counts every level as reached.
    const Case cases[] = {{-1, 3, false, false}, {0, 3, false, false}, {1, 3, false, true}, {2, 3, false, true},
                          {-1, 3, true, true},   {0, 2, true, true},   {-1, 1, true, false}};
    for (const Case& c : cases) {
        Begin(c.progress, c.levels, c.debug);
        EXPECT_EQ(Find("UI/Menu/Continue")->ActiveSelf(), c.shown) << c.progress << " of " << c.levels << (c.debug ? " debug" : "");
    }
}

TEST_F(MainMenuTest, ContinueIsDecidedOnceWhenTheMenuWakes) {
    // The menu wakes here with nothing saved, so continue is hidden. The progress made afterwards,
    // and the trip to the levels page and back, must not bring the button up.
    Begin(-1);
    Gm().RegisterLevelCompleted();  // the saved level is now 1
    ASSERT_EQ(Gm().CurrentSavedLevel(), 1);
    Panels().ShowPanel(Panels::Levels);
    Title();
    EXPECT_FALSE(Find("UI/Menu/Continue")->ActiveSelf());
}

TEST_F(MainMenuTest, EachButtonOpensItsPageAndEscapeOrCancelComesBack) {
    // One run serves all pages: each pass has to end back on the menu, since the next one presses
    // a menu button.
    Begin(1);
    engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic);
    const std::pair<const char*, const char*> pages[] = {{"Levels", "Levels"}, {"Options", "Options"}, {"HowToPlay", "HowToPlay"}, {"Credits", "Credits"}};
    for (const auto& [button, page] : pages) {
        for (bool pad : {false, true}) {
            ButtonAt(std::string("UI/Menu/") + button)->Press();
            EXPECT_EQ(Shown(), std::vector<std::string>{page}) << button;
            if (pad) {
                // East is the pad's cancel button and has to do the same as Escape on the
                // keyboard.
                PressPad(engine::GamepadButton::East);
            } else {
                PressKey(engine::Key::Escape);
            }
            EXPECT_EQ(Shown(), std::vector<std::string>{"Menu"}) << page << (pad ? " pad" : " keyboard");
        }
    }
    ButtonAt("UI/Menu/Quit")->Press();
    EXPECT_TRUE(engine::Platform::QuitRequested());
}

TEST_F(MainMenuTest, NewGameGoesToTheHeadquartersAndContinueStraightToTheSavedLevel) {
    Build();
    // With progress 2, continue takes entry 2 of the three, build index 6 + 2 = 8, which is
    // Level3. A new game starts at level 0 in spite of the stored progress.
    for (const auto& [button, scene] : {std::pair{"NewGame", "HQ"}, std::pair{"Continue", "Level3"}}) {
        Begin(2);
        ButtonAt(std::string("UI/Menu/") + button)->Press();
        EXPECT_TRUE(RunUntilScene(scene, 10.0)) << button;
        EXPECT_EQ(Gm().CurrentLevel(), std::string(button) == "NewGame" ? 0 : 2) << button;
    }
}

TEST_F(MainMenuTest, TheLevelListPlaysLevelsUpToTheSavedOne) {
    struct Case {
        int progress;
        int levels;
        bool debug;
        const char* available;
    };
    // Progress is the highest playable index, so 2 of 5 opens indices 0, 1 and 2. The first level
    // is open even with nothing stored, and debug mode opens them all.
    const Case cases[] = {{-1, 3, false, "+--"}, {2, 5, false, "+++--"}, {4, 5, false, "+++++"}, {-1, 3, true, "+++"}, {-1, 1, false, "+"}};
    for (const Case& c : cases) {
        Begin(c.progress, c.levels, c.debug);
        Panels().ShowPanel(Panels::Levels);
        EXPECT_EQ(Availability(), c.available) << c.progress << " of " << c.levels << (c.debug ? " debug" : "");
        std::vector<LevelButton*> buttons = LevelButtons();
        // Players see numbers from 1 while the entries count from 0: the button at index 0 reads
        // "1" and carries the name "L0".
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->Object().Find("Number")->GetComponent<richtext::RichText>()->text, std::to_string(i + 1));
            EXPECT_EQ(buttons[i]->Object().Find("Name")->GetComponent<richtext::RichText>()->text, "L" + std::to_string(i));
            EXPECT_EQ(buttons[i]->Object().Find("Open")->ActiveSelf(), c.available[i] == '+') << i;
        }
    }
}

TEST_F(MainMenuTest, ALockedLevelIsNeitherClickedNorReachedByNavigation) {
    Begin(-1);
    UseKeyboard();
    Panels().ShowPanel(Panels::Levels);
    std::vector<LevelButton*> buttons = LevelButtons();
    ASSERT_EQ(Selected(), &buttons[0]->Object());
    // All three buttons share one row, as a row holds five, so the locked ones are direct
    // neighbours. The selection is put back on the first button before each move, so that every
    // direction is tried from the same place.
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        engine::UiSystem::Get().SetSelected(buttons[0]->Button());
        engine::UiSystem::Get().Navigate(dx, dy);
        EXPECT_NE(Selected(), &buttons[1]->Object()) << dx << "," << dy;
        EXPECT_NE(Selected(), &buttons[2]->Object()) << dx << "," << dy;
    }
    // Pressing the button directly bypasses selection. A locked button has no click listener, so
    // no load starts and the page stays up.
    buttons[2]->Button()->Press();
    Frame();
    EXPECT_FALSE(LevelLoader::Instance()->IsLoading());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Levels"});
}

TEST_F(MainMenuTest, ALevelButtonPlaysTheGameSetupsEntryNotABuildIndex) {
    // Level index 2 is build index 7 here: "Level2", not "MainMenu" (2) or "TransitionScene" (3) behind it.
    setup_ = R"({"_gameLevels": [{"levelName": "A", "levelBuildIndex": 8},
        {"levelName": "B", "levelBuildIndex": 6}, {"levelName": "C", "levelBuildIndex": 7}]})";
    // Progress 2 makes all three entries available, so the third button can be pressed.
    Begin(2);
    Panels().ShowPanel(Panels::Levels);
    LevelButtons()[2]->Button()->Press();
    EXPECT_TRUE(RunUntilScene("Level2", 10.0));
    EXPECT_EQ(Gm().CurrentLevel(), 2);
}

TEST_F(MainMenuTest, ShowingTheListAgainDoesNotStackClickListeners) {
    Begin(1);
    // The list is shown three times, the last time without being hidden in between, so both ways
    // of showing it again are covered.
    for (game::Panels panel : {game::Panels::Levels, game::Panels::MainMenu, game::Panels::Levels, game::Panels::Levels}) Panels().ShowPanel(panel);
    // Levels 1 and 2 are available, level 3 is not.
    const std::vector<size_t> listeners = {1, 1, 0};
    for (size_t i = 0; i < listeners.size(); ++i) EXPECT_EQ(LevelButtons()[i]->Button()->onClick.ListenerCount(), listeners[i]) << i;
    // A second listener on the button would ask for another load while the first is running, and
    // the log would then say "already loading".
    LevelButtons()[1]->Button()->Press();
    EXPECT_TRUE(RunUntilScene("Level2", 10.0));
    EXPECT_EQ(log_.Count("already loading"), 0u) << "one click, one load";
}

TEST_F(MainMenuTest, AnEmptyGameSetupMakesAnEmptyListWithNothingSelected) {
    // Zero levels write an empty "_gameLevels" list, and the panel must cope without a first
    // button to select.
    Begin(-1, 0);
    // With the mouse in use nothing would be selected anyway, so the keyboard makes the empty
    // selection below meaningful. Escape must still work without one.
    UseKeyboard();
    Panels().ShowPanel(Panels::Levels);
    EXPECT_TRUE(LevelButtons().empty());
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Find("UI/Levels")->GetComponent<LevelsPanel>()->FirstSelectedUi(), nullptr);
    PressKey(engine::Key::Escape);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Menu"});
}

// Availability only grows, but a locked button that becomes available while the list is up (the
// debug key that unlocks every level) must be reachable again, with the navigation it was made with.
TEST_F(MainMenuTest, ALevelUnlockedAfterBeingLockedGetsItsNavigationBack) {
    Begin(-1);
    Panels().ShowPanel(Panels::Levels);
    LevelButton* first = LevelButtons()[0];
    LevelButton* second = LevelButtons()[1];  // locked when the list was made
    // Horizontal differs from the default Automatic, so the check below can tell a restored value
    // from a default one.
    first->Button()->navigation = engine::NavigationMode::Horizontal;
    first->SetLocked();
    // Locking twice is deliberate: the second call finds the navigation already at None and must
    // not store that as the value to give back.
    first->SetLocked();
    EXPECT_EQ(first->Button()->navigation, engine::NavigationMode::None);
    for (LevelButton* b : {first, second}) b->SetUnlocked();
    EXPECT_EQ(first->Button()->navigation, engine::NavigationMode::Horizontal);
    EXPECT_EQ(second->Button()->navigation, engine::NavigationMode::Automatic);
    // This button had no listener while it was locked; unlocking has to add exactly one.
    EXPECT_EQ(second->Button()->onClick.ListenerCount(), 1u);
}

TEST_F(MainMenuTest, InALevelBackReturnsToThePausePanelWithTheGameStillPaused) {
    Begin(-1);
    // Entry 0 has build index 6, the Level1 scene written in SetUp().
    Gm().LoadLevel(0);
    ASSERT_TRUE(RunUntilScene("Level1", 10.0));
    Frame();
    for (const char* page : {"Options", "HowToPlay"}) {
        // P pauses from the HUD, so each pass must end in play again for the next one to open the
        // pause panel.
        PressKey(engine::Key::P);
        ButtonAt(std::string("UI/Pause/") + page)->Press();
        EXPECT_EQ(Shown(), std::vector<std::string>{page});
        PressKey(engine::Key::Escape);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Pause"}) << page << ": the Escape that closes the page does not also resume";
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameManager::PAUSED_TIME_SCALE) << page;
        // A separate second press resumes the game, bringing back the HUD and the normal time
        // scale.
        PressKey(engine::Key::Escape);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"}) << page;
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << page;
    }
}

}  // namespace
