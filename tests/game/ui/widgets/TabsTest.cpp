// Category tabs and the tab bar: pages switched by clicks and by the next / previous actions.
#include <string>

#include "engine/content/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/settings/OptionsMenuPanel.h"
#include "game/ui/widgets/CategoryButton.h"
#include "game/ui/widgets/ToggleGroupHandler.h"
#include "game/ui/widgets/ToggleNavigationObject.h"
#include "tests/game/ui/widgets/WidgetFixture.h"

namespace widgettest {
namespace {

using engine::Key;
using game::CategoryButton;
using game::ToggleGroupHandler;

// The scene text and the lookups both build their paths from this, so it has to match the object
// names used in Screen.
const std::string SCREEN = "UI/Options/Screen";

// An options screen whose bar holds `tabs` tabs (E and Q step them), each with its page.
std::string Screen(int tabs, bool canToggleAll) {
    std::string tabList, pages;
    // Each tab names its own page and its own image by full path: tab 1 points at Pages/Page1 and
    // at Tabs/Tab1. The comma goes before every item but the first, which keeps the lists valid
    // JSON for any number of tabs.
    for (int i = 0; i < tabs; ++i) {
        const std::string n = std::to_string(i);
        tabList += (i ? "," : "") + std::string(R"({"name": "Tab)") + n + R"(", "components": [{"type": "RectLayout"}, {"type": "Image"},
            {"type": "Button"}, {"type": "CategoryButton", "_panel": ")" + SCREEN + "/Pages/Page" + n + R"(", "_bgImage": ")" + SCREEN +
                   "/Tabs/Tab" + n + R"(", "_highlightedBgSptire": "textures/on.json", "_unHighlightedBgSptire": "textures/off.json"}]})";
        pages += (i ? "," : "") + std::string(R"({"name": "Page)") + n + R"(", "components": [{"type": "RectLayout"}]})";
    }
    return R"({"name": "Options", "components": [{"type": "RectLayout"}, {"type": "OptionsMenuPanel", "_panelName": "Options",
        "_screenObject": ")" + SCREEN + R"("}], "children": [{"name": "Screen", "components": [{"type": "RectLayout"}], "children": [
      {"name": "Tabs", "components": [{"type": "RectLayout"}, {"type": "ToggleGroupHandler", "_inputNextButton": 45, "_inputPrevButton": 46,
         "_canToggleAll": )" + (canToggleAll ? "true" : "false") + R"(, "_optionsMenuPanel": "UI/Options"}], "children": [)" + tabList + R"(]},
      {"name": "Pages", "components": [{"type": "RectLayout"}], "children": [)" + pages + "]}]}]}";
}

class TabsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Both textures are on disk before a test opens the scene that names them. Lit tells them
        // apart by path, so the colours do not matter to the checks.
        content_.Write("textures/on.json", R"({"width": 4, "height": 4, "color": "#FF8000"})");
        content_.Write("textures/off.json", R"({"width": 4, "height": 4, "color": "#203040"})");
    }
    void Open(int tabs, bool canToggleAll = false) {
        StartWith(Screen(tabs, canToggleAll));
        Get<game::OptionsMenuPanel>("UI/Options")->Show();
        Frame();
    }
    ToggleGroupHandler& Bar() { return *Get<ToggleGroupHandler>(SCREEN + "/Tabs"); }
    CategoryButton& Tab(int i) { return *Get<CategoryButton>(SCREEN + "/Tabs/Tab" + std::to_string(i)); }
    // A tab without a sprite counts as unlit.
    bool Lit(int i) {
        const auto& sprite = Get<engine::Image>(SCREEN + "/Tabs/Tab" + std::to_string(i))->sprite;
        return sprite && sprite->Path() == "textures/on.json";
    }
    // The pages shown and the tabs lit, as "page:lit lit": "2:2" is page 2 with tab 2 lit alone.
    std::string State(int tabs) {
        // Page numbers are joined without a space, so two pages shown at once would read "12:" and
        // nothing shown or lit reads ":". An inactive parent also hides a page, because the whole
        // hierarchy is asked.
        std::string pages, lit;
        for (int i = 0; i < tabs; ++i) {
            if (Find(SCREEN + "/Pages/Page" + std::to_string(i))->ActiveInHierarchy()) pages += std::to_string(i);
            if (Lit(i)) lit += (lit.empty() ? "" : " ") + std::to_string(i);
        }
        return pages + ":" + lit;
    }
    // Only the key going down is sent, so the key stays held through later frames until Release.
    // That lets a test hold two keys together and let them go in a chosen order.
    void Hold(Key key) {
        engine::InputDevices::QueueKey(key, true);
        Frame();
    }
    void Release(Key key) {
        engine::InputDevices::QueueKey(key, false);
        Frame();
    }
};

TEST_F(TabsTest, TheFirstTabShowsAtOnceAndTheActionsWrapAroundBothEnds) {
    Open(4);
    EXPECT_EQ(State(4), "0:0");
    EXPECT_EQ(Selected(), &Tab(0).Object()) << "the bar selects its first tab when it wakes";
    // Four steps of next run through the tabs and wrap from 3 to 0; previous then wraps from 0
    // back to 3.
    const std::pair<Key, std::string> presses[] = {{Key::E, "1:1"}, {Key::E, "2:2"}, {Key::E, "3:3"}, {Key::E, "0:0"}, {Key::Q, "3:3"}, {Key::Q, "2:2"}};
    for (const auto& [key, state] : presses) {
        PressKey(key);
        EXPECT_EQ(State(4), state);
        // The page digit at the front of the state doubles as the expected index: "3:3" gives 3.
        EXPECT_EQ(Bar().CurrentSelected(), state[0] - '0');
    }
}

TEST_F(TabsTest, AClickSwitchesThePageButTheActionsGoOnFromTheirOwnLastTab) {
    Open(4);
    PressKey(Key::E);
    // The click shows page 3 but leaves the bar's own index at 1. The next E therefore goes to 2;
    // counted from the clicked tab it would have wrapped to 0.
    Tab(3).CategoryButtons()->Press();
    EXPECT_EQ(State(4), "3:3");
    EXPECT_EQ(Bar().CurrentSelected(), 1);
    PressKey(Key::E);
    EXPECT_EQ(State(4), "2:2");
}

TEST_F(TabsTest, ASingleTabOrAnInactiveBarDoesNotMove) {
    Open(1);
    // With one tab a step either way can only lead back to it, so the page and its light have to
    // survive both keys.
    PressKey(Key::E);
    PressKey(Key::Q);
    EXPECT_EQ(State(1), "0:0");
    EXPECT_EQ(Bar().CurrentSelected(), 0);
}

TEST_F(TabsTest, AnInactiveBarIgnoresNextAndPrevious) {
    Open(3);
    Bar().Object().SetActive(false);
    // The methods are called directly, not through keys, so the bar has to refuse the step itself;
    // it cannot rely on an inactive object receiving no input.
    Bar().SelectNextButton();
    Bar().SelectPreviousButton();
    EXPECT_EQ(Bar().CurrentSelected(), 0);
}

TEST_F(TabsTest, HoldingBothActionsLightsEveryTabOnceUntilNextIsReleased) {
    Open(4, true);
    Hold(Key::E);
    EXPECT_EQ(State(4), "1:1") << "the press of next moves at once";
    // Next is still down when previous is pressed, and that combination lights the tabs in place
    // of stepping back.
    Hold(Key::Q);
    EXPECT_EQ(State(4), "1:0 1 2 3") << "previous while next is held lights every tab; the page stays";
    Frame(10);
    EXPECT_EQ(State(4), "1:0 1 2 3");
    // Letting go of previous alone does not rearm the lighting. The second press of Q is then an
    // ordinary step back from 1 to 0.
    Release(Key::Q);
    Hold(Key::Q);
    EXPECT_EQ(State(4), "0:0") << "previous again, next still held: the flag is still set, so it moves";
    Release(Key::Q);
    Release(Key::E);
    // With both keys up the flag is cleared. E steps from 0 to 1 and Q lights every tab over page
    // 1.
    Hold(Key::E);
    Hold(Key::Q);
    EXPECT_EQ(State(4), "1:0 1 2 3") << "after next was released, both held light every tab again";
}

TEST_F(TabsTest, TabsIgnoreTheirActionsDuringTheButtonCooldown) {
    Open(3);
    game::ButtonCooldownHandler::SetButtonCooldown(true);
    PressKey(Key::E);
    EXPECT_EQ(State(3), "0:0");
    // Eight frames outlast the cooldown, so the same key that was ignored now steps to tab 1.
    Frame(8);
    PressKey(Key::E);
    EXPECT_EQ(State(3), "1:1");
}

TEST_F(TabsTest, HidingAllCategoriesReachesTabsThatAreInactive) {
    Open(3);
    // Tab 2 is switched off before the categories are hidden, and State still looks at its page
    // and image, so the expected ":" covers the inactive tab as well.
    Tab(2).Object().SetActive(false);
    Tab(1).ShowPanel();
    Get<game::OptionsMenuPanel>("UI/Options")->HideAllCategories();
    EXPECT_EQ(State(3), ":");
}

TEST_F(TabsTest, ANavigationObjectLightsItsObjectsAndTellsItsGroupOnlyWhileInteractable) {
    // The navigation object is added as a sibling of the options screen and reports index 2 to the
    // bar. Its glow starts inactive, so a highlight is visible as the glow being switched on.
    StartWith(Screen(3, false) + R"(, {"name": "Nav", "components": [{"type": "RectLayout"}, {"type": "ToggleNavigationObject",
        "groupHandler": "UI/Options/Screen/Tabs", "_selectionIndex": 2, "highlightObjects": ["UI/Nav/Glow"]}],
        "children": [{"name": "Glow", "active": false, "components": [{"type": "RectLayout"}]}]})");
    Get<game::OptionsMenuPanel>("UI/Options")->Show();
    Frame();
    auto* nav = Get<game::ToggleNavigationObject>("UI/Nav");
    nav->interactable = false;
    // The click event is raised directly, going round Press, so the object's own response to it
    // has to respect interactable.
    nav->onClick.Raise();
    EXPECT_FALSE(nav->GetIsHighlighted());
    EXPECT_FALSE(Find("UI/Nav/Glow")->ActiveSelf());
    nav->interactable = true;
    nav->Press();
    EXPECT_TRUE(nav->GetIsHighlighted());
    EXPECT_TRUE(Find("UI/Nav/Glow")->ActiveSelf());
    EXPECT_EQ(Bar().CurrentSelected(), 2);
    // Page 0 stays on screen although the bar's index is now 2: the navigation object puts the
    // tabs out without switching the page.
    EXPECT_EQ(State(3), "0:") << "the group's other tabs are put out";
    nav->UnSelect();
    EXPECT_FALSE(Find("UI/Nav/Glow")->ActiveSelf());
}

}  // namespace
}  // namespace widgettest
