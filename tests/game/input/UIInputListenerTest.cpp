// A prompt's button clicked by the action it shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/input/UIInputListener.h"
#include "packages/inputmap/Actions.h"
#include "tests/game/input/InputFixture.h"

using namespace game;

namespace {

// Stands in for whatever a real button would trigger. It is a component on the prompt itself, so
// it can be registered as a listener and lives as long as the button does.
class Clicks : public engine::Behaviour {
public:
    int count = 0;
    void Clicked() { ++count; }
};

// Builds the prompt from JSON with the action's number spliced in, then hooks a counter to the
// button's onClick. A count can therefore rise only when the button's click event is raised.
class UIInputListenerTest : public inputtest::InputTest {
protected:
    // A "Back" prompt's button, greyed out, faded to nothing and not selected: none of that
    // matters to the listener.
    Clicks* Prompt(int action) {
        Make(R"({"name": "Prompt", "components": [{"type": "RectLayout"}, {"type": "CanvasGroup", "alpha": 0},
            {"type": "Button", "interactable": false}, {"type": "UIInputListener", "_inputButton": )" +
             std::to_string(action) + "}]}");
        auto* clicks = Find("Prompt")->AddComponent<Clicks>();
        Find("Prompt")->GetComponent<engine::Button>()->onClick.AddListener(clicks, &Clicks::Clicked);
        return clicks;
    }
};

TEST_F(UIInputListenerTest, ThePressOfItsActionClicksTheButtonOnce) {
    Start("Level1");
    // The counter is never reset, so each expectation below includes the clicks of the steps
    // before it.
    Clicks* clicks = Prompt(inputmap::Actions::Cancel);
    PressKey(engine::Key::Return);
    EXPECT_EQ(clicks->count, 0) << "another action";
    PressKey(engine::Key::Escape);
    EXPECT_EQ(clicks->count, 1);
    PressKey(engine::Key::Backspace);
    EXPECT_EQ(clicks->count, 2) << "any key bound to the action";

    // Queued by hand instead of through PressKey, so the key stays down for 30 frames before it is
    // released.
    engine::InputDevices::QueueKey(engine::Key::Escape, true);
    Frame(30);
    engine::InputDevices::QueueKey(engine::Key::Escape, false);
    Frame();
    EXPECT_EQ(clicks->count, 3) << "held, it clicks once";

    Find("Prompt")->GetComponent<UIInputListener>()->SetEnabled(false);
    PressKey(engine::Key::Escape);
    EXPECT_EQ(clicks->count, 3) << "a disabled listener listens to nothing";
}

TEST_F(UIInputListenerTest, WithoutAnActionItNeverClicks) {
    Start("Level1");
    // The keys below include Escape, which clicks a Cancel prompt in the test above.
    Clicks* clicks = Prompt(-1);
    for (engine::Key key : {engine::Key::Escape, engine::Key::Return, engine::Key::Space, engine::Key::E, engine::Key::Q}) PressKey(key);
    EXPECT_EQ(clicks->count, 0);
}

}  // namespace
