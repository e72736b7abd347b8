#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

class SelectionTest : public UiTest {};

TEST_F(SelectionTest, AutomaticNavigationPicksNearestAheadAndSkipsUnreachable) {
    auto* a = MakeButton("A", {100, 300});
    auto* none = MakeButton("None", {250, 300});
    none->navigation = NavigationMode::None;
    auto* off = MakeButton("Off", {300, 300});
    off->interactable = false;
    auto* hidden = MakeButton("Hidden", {320, 300});
    hidden->Object().SetActive(false);
    auto* right = MakeButton("Right", {500, 300});
    auto* nearButAside = MakeButton("Aside", {300, 600});  // nearer than Right, but well off to the side
    auto* up = MakeButton("Up", {100, 100});

    UiSystem& ui = UiSystem::Get();
    ui.SetSelected(a);
    ui.Navigate(1, 0);
    EXPECT_EQ(ui.Selected(), right);  // straight ahead beats the slant; None, disabled and inactive never chosen

    ui.SetSelected(a);
    ui.Navigate(0, 1);  // +1 is up, which is towards smaller screen y
    EXPECT_EQ(ui.Selected(), up);
    ui.Navigate(0, 1);  // nothing further up: stays
    EXPECT_EQ(ui.Selected(), up);

    ui.SetSelected(a);
    ui.Navigate(1, -3);  // diagonal: the stronger axis (down) wins
    EXPECT_EQ(ui.Selected(), nearButAside);

    ui.SetSelected(none);  // selectable directly, but navigation never leaves it
    ui.Navigate(-1, 0);
    ui.Navigate(1, 0);
    EXPECT_EQ(ui.Selected(), none);
}

TEST_F(SelectionTest, ExplicitAndAxisLockedNavigation) {
    auto* a = MakeButton("A", {100, 100});
    auto* far = MakeButton("Far", {900, 600});
    auto* near = MakeButton("Near", {100, 200});
    a->navigation = NavigationMode::Explicit;
    a->selectOnDown = far;
    a->selectOnRight = near;  // an explicit neighbour need not lie in its direction
    UiSystem& ui = UiSystem::Get();

    ui.SetSelected(a);
    ui.Navigate(0, -1);
    EXPECT_EQ(ui.Selected(), far);
    ui.SetSelected(a);
    ui.Navigate(1, 0);
    EXPECT_EQ(ui.Selected(), near);
    ui.SetSelected(a);
    ui.Navigate(-1, 0);  // no neighbour named: stays
    EXPECT_EQ(ui.Selected(), a);
    far->interactable = false;
    ui.Navigate(0, -1);  // a neighbour that cannot be used is not taken
    EXPECT_EQ(ui.Selected(), a);

    near->navigation = NavigationMode::Horizontal;
    ui.SetSelected(near);
    ui.Navigate(0, 1);  // A is straight up, but Near only moves sideways
    EXPECT_EQ(ui.Selected(), near);
}

TEST_F(SelectionTest, HooksRunOnOldThenNewAndGoingAwayClearsTheSelection) {
    auto* a = MakeButton("A", {100, 100});
    auto* b = MakeButton("B", {300, 100});
    UiSystem& ui = UiSystem::Get();
    TakeEvents();

    ui.Navigate(1, 0);  // nothing selected: the first reachable one is chosen
    EXPECT_EQ(ui.Selected(), a);
    ui.SetSelected(a);  // the same again: no hooks
    ui.SetSelected(b);
    EXPECT_EQ(TakeEvents(), (Strings{"A.selected", "A.deselected", "B.selected"}));
    EXPECT_EQ(b->CurrentState(), SelectionState::Selected);

    b->Object().SetActive(false);
    EXPECT_EQ(ui.Selected(), nullptr);
    EXPECT_EQ(TakeEvents(), (Strings{"B.deselected"}));
    EXPECT_FALSE(ui.SetSelected(b));  // inactive ones cannot be selected
    EXPECT_EQ(ui.Selected(), nullptr);

    ui.SetSelected(a);
    Destroy(&a->Object());
    Frames(1);
    EXPECT_EQ(ui.Selected(), nullptr);
    ui.Submit();  // nothing selected: nothing happens
}

TEST_F(SelectionTest, SubmitAndCancelGoToTheSelection) {
    auto* play = MakeButton("Play", {100, 100});
    auto* quit = MakeButton("Quit", {300, 100});
    CountClicks(play);
    CountClicks(quit);
    SceneObject* t = Widget("Sound", {500, 100}, {40, 40});
    auto* toggle = t->AddComponent<Toggle>();
    UiSystem& ui = UiSystem::Get();

    ui.SetSelected(play);
    ui.Submit();
    ui.Cancel();
    EXPECT_EQ(clicks_, (Strings{"Play"}));
    EXPECT_EQ(testsupport::Events().back(), "Play.cancel");

    quit->interactable = false;  // still selectable, but submit does nothing
    ui.SetSelected(quit);
    ui.Submit();
    EXPECT_EQ(clicks_, (Strings{"Play"}));

    ui.SetSelected(toggle);
    ui.Submit();
    EXPECT_TRUE(toggle->IsOn());
}

}  // namespace
}  // namespace uitest
