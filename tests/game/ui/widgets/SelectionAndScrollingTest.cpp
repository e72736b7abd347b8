// First selection outside the panels, scroll views moved by wheel, stick and glide, and the
// shared Submit cooldown.
#include <cmath>
#include <string>

#include "engine/ui/ScrollRect.h"
#include "game/ui/widgets/ScrollRectScroller.h"
#include "tests/game/ui/widgets/WidgetFixture.h"

namespace widgettest {
namespace {

using game::ScrollRectScroller;

// Page starts inactive, so enabling it is what wakes its two first-selected buttons. First is
// marked independent of its panel and Lazy is not. Other lies outside the page and serves as the
// earlier selection.
constexpr const char* FIRST_SELECTED = R"({"name": "Other", "components": [{"type": "RectLayout", "anchoredPosition": [0, -200]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Page", "active": false, "components": [{"type": "RectLayout"}], "children": [
      {"name": "First", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "Button"}, {"type": "UINavFirstSelected", "_independentFromPanel": true}]},
      {"name": "Lazy", "components": [{"type": "RectLayout", "anchoredPosition": [0, 200]}, {"type": "Image"}, {"type": "Button"}, {"type": "UINavFirstSelected"}]}]})";

using FirstSelectedTest = WidgetTest;

TEST_F(FirstSelectedTest, WithTheMouseNothingIsSelectedUntilAPadIsPickedUp) {
    StartWith(FIRST_SELECTED);
    ConnectPad();
    UseMouse();
    Find("UI/Page")->SetActive(true);
    // Three frames is longer than the two-frame wait the pad test measures, so an empty selection
    // here comes from the mouse being in use and not from a wait still running.
    Frame(3);
    EXPECT_EQ(Selected(), nullptr);
    UsePad(PAD);
    EXPECT_EQ(Selected(), Find("UI/Page/First"));
}

TEST_F(FirstSelectedTest, WithAPadTheSelectionIsClearedAtOnceAndGivenTwoFramesLater) {
    StartWith(FIRST_SELECTED);
    ConnectPad();
    UsePad(PAD);
    Select("UI/Other");
    // Enabling the page takes the selection from Other at once, before any frame has run; First
    // gets it only after the wait.
    Find("UI/Page")->SetActive(true);
    EXPECT_EQ(Selected(), nullptr);
    Frame();
    EXPECT_EQ(Selected(), nullptr);
    // Enabled again within the wait: the wait starts over.
    Find("UI/Page")->SetActive(false);
    Find("UI/Page")->SetActive(true);
    // Counted from the first enabling this is already the second frame, when First would be
    // selected. An empty selection here proves that the count began again.
    Frame();
    EXPECT_EQ(Selected(), nullptr);
    Frame();
    EXPECT_EQ(Selected(), Find("UI/Page/First"));
    UseMouse();
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(FirstSelectedTest, OneThatIsNotIndependentOfItsPanelNeverActs) {
    StartWith(FIRST_SELECTED);
    ConnectPad();
    UsePad(PAD);
    // First is switched off on its own, so it stays off when its page comes up and Lazy is the
    // only first-selected button that wakes. Other keeping the selection shows that Lazy neither
    // cleared it nor took it.
    Find("UI/Page/First")->SetActive(false);
    Select("UI/Other");
    Find("UI/Page")->SetActive(true);
    Frame(3);
    EXPECT_EQ(Selected(), Find("UI/Other"));
}

// A viewport 100 high over a list 500 high.
std::string ScrollView(bool directScrolling, int totalItems, int itemsPerLine, bool withPanel = false) {
    // With a panel the view is nested one level deeper, so its path becomes UI/List/View and the
    // content reference has to follow. The handler then names the list that carries the panel. The
    // content is 400 taller than the viewport, so there is always something to scroll.
    return std::string(withPanel ? R"({"name": "List", "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "Levels"}], "children": [)" : "") +
           R"({"name": "View", "components": [{"type": "RectLayout", "sizeDelta": [200, 100]}, {"type": "ScrollRect", "content": "UI/)" +
           (withPanel ? "List/" : "") + R"(View/Content", "horizontal": false},
           {"type": "ScrollRectScroller", "directScrolling": )" + (directScrolling ? "true" : "false") + R"(, "totalItems": )" +
           std::to_string(totalItems) + R"(, "itemsPerLine": )" + std::to_string(itemsPerLine) + (withPanel ? R"(, "handler": "UI/List")" : "") +
           R"(}], "children": [{"name": "Content", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
           "sizeDelta": [0, 500]}, {"type": "Image"}]}]})" + (withPanel ? "]}" : "");
}

// Two opposite scales are compared here. The scroller's Position is 1 at the top and 0 at the
// bottom, the engine's is 0 at the top and 1 at the bottom, so a Position of 0.4 goes with an
// engine value of 0.6.
class ScrollTest : public WidgetTest {
protected:
    ScrollRectScroller& Scroller(const std::string& path = "UI/View") { return *Get<ScrollRectScroller>(path); }
    // The engine's own position: 0 shows the top of the list.
    float EngineY(const std::string& path = "UI/View") { return Get<engine::ScrollRect>(path)->NormalizedPosition().y; }
    // A new turn is queued before each frame, so the number of frames is also the number of wheel
    // steps.
    void Wheel(float delta, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::InputDevices::QueueWheel(delta);
            Frame();
        }
    }
};

TEST_F(ScrollTest, TheWheelStepsOneLineAFrameAndScrollsTheWayItTurns) {
    StartWith(ScrollView(false, 10, 2));
    UseMouse();  // until now the keyboard's glide has taken the view to the bottom
    // Ten items at two a line make five lines and a step of 0.2. Six steps come to 1.2, more than
    // the whole range, so the view gets from the bottom to the top and is then held there.
    Wheel(1, 6);
    EXPECT_FLOAT_EQ(Scroller().Position(), 1.0f) << "held at the top";
    EXPECT_FLOAT_EQ(EngineY(), 0.0f) << "the engine's top";
    Wheel(-1, 3);
    EXPECT_NEAR(Scroller().Position(), 0.4f, 1e-5) << "ten items two to a line: a fifth per frame";
    EXPECT_NEAR(EngineY(), 0.6f, 1e-5) << "turning the wheel towards you moves down the list";
    EXPECT_FLOAT_EQ(Scroller().GlideTarget(), 0.0f) << "the wheel leaves the glide target alone";
}

TEST_F(ScrollTest, AListOfOneLineOrNoneSitsAtTheTop) {
    struct Case {
        // One line leaves no distance to divide by, and zero items a line could not be divided by
        // at all. The rows reach those cases with an explicit total and with -1, which makes the
        // scroller use its own totalItems. Three items at four a line are still one line.
        int totalItems, itemsPerLine, index, totalNumber;
    } cases[] = {{0, 1, 0, 0}, {1, 1, 0, 1}, {3, 4, 2, 3}, {1, 1, 0, -1}, {0, 0, 0, -1}};
    StartWith(ScrollView(false, 0, 1));
    UseMouse();
    // Turning down would move any list that has somewhere to go; with totalItems at 0 the view
    // stays at 1.
    Wheel(-1, 2);
    EXPECT_FLOAT_EQ(Scroller().Position(), 1.0f) << "no lines: nothing to scroll";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.totalItems) + " items, " + std::to_string(c.itemsPerLine) + " a line, total " + std::to_string(c.totalNumber));
        Scroller().totalItems = c.totalItems;
        Scroller().itemsPerLine = c.itemsPerLine;
        Scroller().UpdateScroll(c.index, c.totalNumber);
        EXPECT_FLOAT_EQ(Scroller().GlideTarget(), 1.0f);
        // A division of zero by zero would show up here as NaN in the engine's position.
        EXPECT_FALSE(std::isnan(EngineY()));
    }
}

TEST_F(ScrollTest, UpdateScrollAimsAtTheLineOfTheItem) {
    StartWith(ScrollView(false, 7, 2));
    UseKeyboard();
    Scroller().UpdateScroll(4, 9);
    EXPECT_FLOAT_EQ(Scroller().GlideTarget(), 0.5f) << "line 2 of 5";
    Frame(60);
    EXPECT_NEAR(EngineY(), 0.5f, 1e-3) << "the view glides there";
    Scroller().itemsPerLine = 1;
    Scroller().totalItems = 7;
    // Here -1 takes the total from totalItems. Item 6 is the last of seven lines, which gives
    // target 0, and no frame is run before the engine's position is checked.
    Scroller().UpdateScroll(6, -1);
    EXPECT_FLOAT_EQ(Scroller().GlideTarget(), 0.0f);
    EXPECT_FLOAT_EQ(EngineY(), 1.0f) << "with -1 the view is put there at once";
}

TEST_F(ScrollTest, TheGlideTakesTheSameFramesWhetherPausedOrNot) {
    StartWith(ScrollView(false, 10, 1));
    UseKeyboard();
    // Without a target the view would be gliding to the bottom, so it is sent to the top and given
    // time to settle. Both measured glides then start from the same place.
    Scroller().UpdateScroll(0, 10);  // back to the top
    Frame(60);
    Scroller().UpdateScroll(9, 10);
    Frame(5);
    const float running = EngineY();
    // The view has to be caught in mid-glide. One that had not moved, or had already arrived,
    // would match the paused run whatever the glide's clock was.
    EXPECT_GT(running, 0.1f);
    EXPECT_LT(running, 0.99f);
    Scroller().UpdateScroll(0, 10);
    Frame(60);
    // The scale is tiny, so five frames of scaled time are next to nothing; a glide that used
    // scaled time would hardly have moved.
    engine::Time::SetTimeScale(1e-7f);
    Scroller().UpdateScroll(9, 10);
    Frame(5);
    EXPECT_NEAR(EngineY(), running, 1e-4);
}

TEST_F(ScrollTest, AShownGlidingViewWithNoTargetGlidesToTheBottom) {
    StartWith(ScrollView(false, 10, 1));
    UseKeyboard();
    // UpdateScroll is not called, so the glide target still has its starting value of 0, which is
    // the bottom.
    Frame(60);
    EXPECT_NEAR(EngineY(), 1.0f, 1e-3);
}

TEST_F(ScrollTest, DirectScrollingMovesWithTheStickOnceThroughTheGate) {
    StartWith(ScrollView(true, 10, 1));
    ConnectPad();
    UsePad(PAD);
    const float start = EngineY();
    engine::InputDevices::SetJoystickAxis(PAD, engine::GamepadAxis::LeftStickY, -0.25f);  // reads -0.0625: inside the gate
    Frame(10);
    EXPECT_FLOAT_EQ(EngineY(), start);
    // Full deflection passes the gate. Ten frames at 0.02 each take Position from 1 to 0.8 and the
    // engine's value from 0 to 0.2.
    engine::InputDevices::SetJoystickAxis(PAD, engine::GamepadAxis::LeftStickY, -1.0f);
    Frame(10);
    EXPECT_NEAR(Scroller().Position(), 1.0f - 10 * 0.02f, 1e-4) << "stick down moves down the list by its reading times the delta";
    EXPECT_NEAR(EngineY(), 10 * 0.02f, 1e-4);
}

TEST_F(ScrollTest, AViewWhosePanelIsHiddenIsLeftAlone) {
    StartWith(ScrollView(false, 10, 1, true));
    UseKeyboard();
    Find("UI/List")->SetActive(false);
    // Item 3 of ten would give a target of 1 - 3/9, about 0.67. The 0 found after the list is
    // shown again is therefore the untouched starting value.
    Scroller("UI/List/View").UpdateScroll(3, 10);
    EXPECT_FLOAT_EQ(EngineY("UI/List/View"), 0.0f) << "put at the top";
    Find("UI/List")->SetActive(true);
    EXPECT_FLOAT_EQ(Scroller("UI/List/View").GlideTarget(), 0.0f) << "no target was taken while hidden";
}

using CooldownTest = WidgetTest;

TEST_F(CooldownTest, TheGuardLastsAboutATenthOfRealTimeWhateverTheTimeScaleAndFrameRate) {
    struct Case {
        // Each frame rate is run at normal speed and nearly stopped, so a guard that counted
        // scaled time or a fixed number of frames would fail at least one row.
        float timeScale;
        double frame;
    } cases[] = {{1.0f, 1.0 / 60}, {1e-7f, 1.0 / 60}, {1.0f, 1.0 / 30}, {1e-7f, 1.0 / 30}};
    StartWith("");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeScale) + " at " + std::to_string(1.0 / c.frame) + " fps");
        engine::Time::SetTimeScale(c.timeScale);
        game::ButtonCooldownHandler::SetButtonCooldown(true);
        int frames = 0;
        // The limit of 100 frames ends the loop if the guard never lifts, and the upper bound
        // below then fails.
        while (game::ButtonCooldownHandler::ButtonCooldown() && frames < 100) {
            Frame(1, c.frame);
            ++frames;
        }
        // The guard may not lift early, and may be at most two frames late because it can only end
        // on a frame. At 60 frames a second that allows 6 to 8 frames, at 30 it allows 3 to 5. The
        // small margin absorbs rounding.
        EXPECT_GE(frames * c.frame, 0.1 - 1e-6);
        EXPECT_LE(frames * c.frame, 0.1 + 2 * c.frame + 1e-6);
    }
}

}  // namespace
}  // namespace widgettest
