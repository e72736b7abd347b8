/*
 * Exercises Slider, Toggle, ScrollRect and the draw list through their setters and through
 * UiSystem's pointer and navigation calls. The value tests attach a listener and compare the full
 * list of notifications, so an extra one fails as surely as a missing one. The draw list test
 * builds two canvases and checks order, scale, fade and clip, then uses the same layout for
 * raycasts and for scrolling to a selected row.
 */
#include <cmath>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiScreen.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

class WidgetsTest : public UiTest {
protected:
    Slider* MakeSlider(float min, float max, bool whole) {
        SceneObject* o = Widget("Slider", {100, 100}, {200, 20});
        auto* s = o->AddComponent<Slider>();
        s->SetWholeNumbers(whole);
        s->SetMinValue(min);
        s->SetMaxValue(max);
        // Attached last, so whatever the range setup does to the value is not recorded in
        // changes_.
        s->onValueChanged.AddListener(Callback<float>::Keyed(this, [this](float v) { changes_.push_back(v); }));
        return s;
    }
    std::vector<float> changes_;
};

TEST_F(WidgetsTest, SliderClampsAndNotifiesOnlyRealChanges) {
    Slider* s = MakeSlider(-10, 10, false);
    EXPECT_FLOAT_EQ(s->Value(), 0.0f);
    // Clamped to 10, the one change that is notified in this block: the repeat and the NaN leave
    // the value alone, and the last SetValue finds -3 already stored.
    s->SetValue(25);
    s->SetValue(10);  // already there
    s->SetValue(std::nanf(""));
    s->SetValueWithoutNotify(-3);
    s->SetValue(-3);
    EXPECT_EQ(changes_, (std::vector<float>{10.0f}));
    EXPECT_FLOAT_EQ(s->Value(), -3.0f);
    // (-3 - -10) / (10 - -10) = 7 / 20 = 0.35.
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 0.35f);

    // The range is now -10..-5, so -3 is pulled down to -5.
    s->SetMaxValue(-5);  // the range shrinks under the value: it follows, and says so
    EXPECT_FLOAT_EQ(s->Value(), -5.0f);
    EXPECT_EQ(changes_.back(), -5.0f);
}

TEST_F(WidgetsTest, SliderStepsSidewaysWhileSelected) {
    struct Case {
        bool whole;
        float min, max, start;
        int dx;
        float expected;
    };
    // Fractional sliders move a tenth of the range: 0..200 steps by 20, so 100 goes to 80, and
    // 0.95 + 0.1 is cut to 1. The last row steps down from the minimum and must stay at 0.
    const Case cases[] = {
        {false, 0, 1, 0.5f, 1, 0.6f},  // a tenth of the range
        {false, 0, 1, 0.95f, 1, 1.0f},  // clamped at the end
        {false, 0, 200, 100, -1, 80},
        {true, 0, 5, 2, 1, 3},  // whole numbers step by one
        {true, 0, 5, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " from " << c.start << " by " << c.dx);
        Slider* s = MakeSlider(c.min, c.max, c.whole);
        // Sets the start without a notification, so the step below begins from a known value.
        s->SetValueWithoutNotify(c.start);
        UiSystem::Get().SetSelected(s);
        UiSystem::Get().Navigate(c.dx, 0);
        EXPECT_NEAR(s->Value(), c.expected, 1e-5f);
        EXPECT_EQ(UiSystem::Get().Selected(), s);  // stepping is not moving away
        // Removed with a frame to finish, so an earlier slider is not left as a navigation target
        // for later cases.
        Destroy(&s->Object());
        Frames(1);
    }

    Slider* s = MakeSlider(0, 10, true);
    s->SetValue(2.6f);
    EXPECT_FLOAT_EQ(s->Value(), 3.0f);  // rounded
    auto* below = MakeButton("Below", {100, 300});
    UiSystem::Get().SetSelected(s);
    UiSystem::Get().Navigate(0, -1);  // up/down still navigate
    EXPECT_EQ(UiSystem::Get().Selected(), below);
}

// The check image is a child covering the whole toggle, so the same click point hits a different
// object depending on whether the mark is enabled. The graphic has to follow the state even when
// the change is made without notification, while the listener hears just the notified changes.
TEST_F(WidgetsTest, ToggleNotifiesOnlyRealChangesAndShowsItsGraphic) {
    SceneObject* o = Widget("Toggle", {100, 100}, {40, 40});
    o->AddComponent<Image>();
    auto* toggle = o->AddComponent<Toggle>();
    auto* check = Widget("Check", {0, 0}, {40, 40}, o)->AddComponent<Image>();
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener(Callback<bool>::Keyed(this, [&](bool on) { changes.push_back(on); }));

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_TRUE(check->Enabled());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->Enabled());
    Click(110, 110);  // the check mark is off: the toggle's own image is hit
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    Click(110, 110);  // now the check mark is hit, which is the toggle's child
    EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));
}

TEST_F(WidgetsTest, DrawListInOrderWithScaleFadeAndClip) {
    // Canvas (sort 0) made first; the HUD (sort -1, 2x scale from a reference resolution) comes first anyway.
    SceneObject* hud = SceneObject::Create("Hud");
    auto* hudCanvas = hud->AddComponent<Canvas>();
    hudCanvas->sortOrder = -1;
    // The 1280x720 screen is twice this size, so the icon's 10, 10, 50, 50 becomes 20, 20, 100,
    // 100 and font size 10 becomes 20.
    hudCanvas->referenceResolution = {640, 360};
    SceneObject* icon = Widget("Icon", {10, 10}, {50, 50}, hud);
    icon->AddComponent<Image>()->color = Color::Red();
    auto* label = icon->AddComponent<Text>();
    label->text = "x3";
    label->fontSize = 10;
    label->alignment = TextAnchor::LowerRight;

    SceneObject* panel = Widget("Panel", {0, 0}, {0, 0});
    // A margin of 20 on each side leaves 1280 - 40 by 720 - 40, and shifts the children's origin
    // to 20, 20.
    panel->GetComponent<RectLayout>()->Stretch(20);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<Image>()->color = Color(1, 1, 1, 0.8f);
    SceneObject* view = Widget("View", {100, 100}, {200, 100}, panel);
    auto* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = Widget("Content", {0, 0}, {200, 400}, view);
    for (int i = 0; i < 4; ++i) MakeButton<Button>("Row" + std::to_string(i), {0, i * 100.0f}, {200, 100}, content);
    scroll->content = content->GetComponent<RectLayout>();
    // Needs content assigned first, since the movable distance is content height less view height:
    // 400 - 100 = 300, of which half is 150.
    scroll->SetNormalizedPosition({0, 0.5f});  // half of the 300 pixels the content can move
    Widget("Invisible", {0, 0}, {10, 10}, panel)->AddComponent<Image>()->color = Color::Clear();

    std::vector<UiDrawItem> items;
    UiSystem::Get().CollectDrawables(items);
    // Icon's image and text, Panel, and four rows. View has no graphic and Invisible is fully
    // clear, so neither adds an item.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].source->Name(), "Icon");
    EXPECT_EQ(items[0].rect, UiRect(20, 20, 100, 100));
    EXPECT_EQ(items[1].kind, UiDrawKind::Text);
    EXPECT_EQ(items[1].text, "x3");
    EXPECT_FLOAT_EQ(items[1].fontSize, 20.0f);
    EXPECT_EQ(items[1].alignment, TextAnchor::LowerRight);
    EXPECT_EQ(items[1].canvasSortOrder, -1);

    EXPECT_EQ(items[2].source->Name(), "Panel");
    EXPECT_EQ(items[2].rect, UiRect(20, 20, 1240, 680));
    // The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(items[2].color.a, 0.4f);
    EXPECT_FALSE(items[2].clipped);
    for (int i = 0; i < 4; ++i) {
        const UiDrawItem& row = items[3 + i];
        EXPECT_EQ(row.source->Name(), "Row" + std::to_string(i));
        // Rows start at y = -30, 70, 170 and 270. Row0 and Row3 lie wholly outside the clip rect
        // (120 to 220) but are still listed; the clip is passed along for the renderer to apply.
        EXPECT_EQ(row.rect, UiRect(120, 120 - 150 + i * 100.0f, 200, 100));
        EXPECT_TRUE(row.clipped);
        EXPECT_EQ(row.clip, UiRect(120, 120, 200, 100));
    }
    // What the viewport clips away cannot be hit.
    EXPECT_EQ(UiSystem::Get().Raycast({150, 110})->Name(), "Panel");
    EXPECT_EQ(UiSystem::Get().Raycast({150, 130})->Name(), "Row1");

    // Selecting a row out of view scrolls it in.
    UiSystem::Get().SetSelected(content->Child(3)->GetComponent<Button>());
    // Row3 is the last row, so showing it takes the full 300 pixels: 120 - 300 + 300 puts it at
    // the top of the view.
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1.0f);
    EXPECT_EQ(content->Child(3)->GetComponent<RectLayout>()->ScreenRect(), UiRect(120, 120, 200, 100));

    UiScreen::SetSize(0, 100);  // refused
    EXPECT_EQ(UiScreen::Width(), 1280);
}

}  // namespace
}  // namespace uitest
