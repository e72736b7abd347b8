#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

class PointerTest : public UiTest {};

TEST_F(PointerTest, ClickGoesToTheTopmostVisibleRaycastTargetOnly) {
    auto* below = MakeButton("Below", {100, 100});
    auto* above = MakeButton("Above", {100, 100});  // later in the hierarchy: drawn over Below
    CountClicks(below);
    CountClicks(above);

    Click(150, 120);
    EXPECT_EQ(clicks_, (Strings{"Above"}));
    EXPECT_EQ(UiSystem::Get().Selected(), above);  // pressing selects

    // Covers that do not count: a faded-out group, a clear colour, a non-raycast image.
    SceneObject* faded = Widget("Faded", {0, 0}, {1280, 720});
    faded->AddComponent<Image>();
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    Widget("Clear", {0, 0}, {1280, 720})->AddComponent<Image>()->color = Color::Clear();
    Widget("Decor", {0, 0}, {1280, 720})->AddComponent<Image>()->raycastTarget = false;
    Click(150, 120);
    EXPECT_EQ(clicks_, (Strings{"Above", "Above"}));

    // A label on the button is hit but the click reaches the button.
    SceneObject* label = Widget("Label", {0, 0}, {100, 40}, &above->Object());
    label->AddComponent<Text>()->raycastTarget = true;
    Click(150, 120);
    EXPECT_EQ(clicks_.size(), 3u);

    // A visible panel over everything takes the press, so neither button clicks.
    Widget("Panel", {0, 0}, {1280, 720})->AddComponent<Image>();
    Click(150, 120);
    EXPECT_EQ(clicks_.size(), 3u);

    // A canvas with a higher sort order is on top, whatever the creation order.
    SceneObject* popup = SceneObject::Create("Popup");
    popup->AddComponent<Canvas>()->sortOrder = 10;
    auto* ok = MakeButton("Ok", {100, 100}, {100, 40}, popup);
    CountClicks(ok);
    canvas_->GetComponent<Canvas>()->sortOrder = 5;
    Click(150, 120);
    EXPECT_EQ(clicks_.back(), "Ok");
    EXPECT_EQ(clicks_.size(), 4u);
    EXPECT_EQ(UiSystem::Get().Raycast({10, 10})->Name(), "Panel");  // outside Ok: the lower canvas
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameWidget) {
    auto* a = MakeButton("A", {100, 100});
    auto* b = MakeButton("B", {300, 100});
    CountClicks(a);
    CountClicks(b);
    UiSystem& ui = UiSystem::Get();

    ui.PointerMove(150, 120);
    EXPECT_EQ(ui.Hovered(), &a->Object());
    EXPECT_EQ(a->CurrentState(), SelectionState::Highlighted);
    ui.PointerDown(150, 120);
    EXPECT_EQ(a->CurrentState(), SelectionState::Pressed);
    ui.PointerMove(350, 120);
    EXPECT_FALSE(a->IsHovered());
    EXPECT_TRUE(b->IsHovered());
    ui.PointerUp(350, 120);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_FALSE(a->IsPressed());

    ui.PointerDown(350, 120, 1);  // secondary button: no click
    ui.PointerUp(350, 120, 1);
    EXPECT_TRUE(clicks_.empty());

    ui.PointerDown(350, 120, 0, 7);  // a finger: its own pointer
    ui.PointerUp(350, 120, 0, 7);
    ui.PointerLeave(7);
    EXPECT_EQ(clicks_, (Strings{"B"}));
    EXPECT_EQ(ui.Hovered(7), nullptr);
    EXPECT_EQ(ui.Hovered(0), &b->Object());  // the mouse still hovers
}

TEST_F(PointerTest, CanvasGroupsLockAndLetThrough) {
    auto* back = MakeButton("Back", {100, 100});
    SceneObject* menu = Widget("Menu", {0, 0}, {1280, 720});
    auto* group = menu->AddComponent<CanvasGroup>();
    auto* front = MakeButton("Front", {0, 0}, {100, 40}, Widget("Holder", {100, 100}, {100, 40}, menu));
    CountClicks(back);
    CountClicks(front);
    SceneObject* t = Widget("Check", {500, 100}, {40, 40}, menu);
    t->AddComponent<Image>();
    auto* toggle = t->AddComponent<Toggle>();
    UiSystem& ui = UiSystem::Get();

    group->interactable = false;
    Click(150, 120);
    Click(510, 110);
    EXPECT_TRUE(clicks_.empty());  // Front is hit, but locked; Back is covered
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(front->CurrentState(), SelectionState::Disabled);
    ui.SetSelected(front);
    ui.Submit();
    EXPECT_TRUE(clicks_.empty());

    group->blocksPointer = false;  // the pointer now goes through the whole menu
    Click(150, 120);
    EXPECT_EQ(clicks_, (Strings{"Back"}));

    group->interactable = true;
    group->blocksPointer = true;
    Click(150, 120);
    Click(510, 110);
    EXPECT_EQ(clicks_, (Strings{"Back", "Front"}));
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(PointerTest, SliderFollowsThePointerAlongItsWidth) {
    SceneObject* o = Widget("Volume", {100, 100}, {200, 20});
    o->AddComponent<Image>();
    auto* slider = o->AddComponent<Slider>();
    slider->SetMaxValue(10);
    std::vector<float> changes;
    slider->onValueChanged.AddListener(Callback<float>::Keyed(this, [&](float v) { changes.push_back(v); }));
    UiSystem& ui = UiSystem::Get();

    ui.PointerDown(150, 110);  // a quarter along
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    ui.PointerMove(1000, 500);  // dragged past the end: clamped
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    ui.PointerMove(1100, 500);  // no change, no notification
    ui.PointerUp(1100, 500);
    ui.PointerMove(100, 110);  // not pressed any more: hovering does not drag
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 10.0f}));
}

}  // namespace
}  // namespace uitest
