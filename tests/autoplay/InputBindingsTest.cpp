/*
 * Checks how the bindings in input-map JSON become concrete controls for an action: a key, a mouse
 * button, a pad button or axis with its direction, a touch element. Two tests pass small inline
 * maps through From and compare exact answers. The last one loads the content folder and asks only
 * that a control exists. A lookup that finds nothing fitting gives an empty result, so the tests
 * treat absence as an answer too.
 */
#include "app/autoplay/InputBindings.h"

#include <gtest/gtest.h>

#include "packages/inputmap/Actions.h"

namespace autoplay {
namespace {

namespace A = inputmap::Actions;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

// Callers pass only the map objects; the enclosing "maps" array is added here. The report is
// checked with EXPECT because gtest's ASSERT macros need a function returning void. The check for
// an empty problem list keeps front() from being called on an empty vector.
InputBindings From(const std::string& maps) {
    inputmap::InputMapConfig config;
    const inputmap::LoadReport report = inputmap::ParseInputMapConfig(R"({"maps": [)" + maps + "]}", "input.json", config);
    EXPECT_TRUE(report.Clean()) << (report.problems.empty() ? "" : report.problems.front().Describe());
    InputBindings b;
    b.Set(std::move(config));
    return b;
}

TEST(InputBindingsTest, KeysComeFromTheFirstBindingOfTheirSide) {
    const InputBindings b = From(R"({"player": "Player0", "controller": "Keyboard", "bindings": [
        {"action": "Horizontal", "positive": "D", "negative": "A"},
        {"action": "Horizontal", "positive": "RightArrow", "negative": "LeftArrow"},
        {"action": "Submit", "key": "Return"},
        {"action": "Submit", "key": "Space"},
        {"action": "Cancel", "key": "Escape", "sign": "negative"}]})");
    // Both D and RightArrow are bound to the positive side, and the one listed first wins. The
    // second argument asks for the negative side, where A comes before LeftArrow.
    EXPECT_EQ(b.Key(A::Horizontal), Key::D);
    EXPECT_EQ(b.Key(A::Horizontal, true), Key::A);
    EXPECT_EQ(b.Key(A::Submit), Key::Return);
    EXPECT_FALSE(b.Key(A::Cancel)) << "a key that pushes the action the other way does not press it";
    EXPECT_FALSE(b.Key(A::Jump)) << "unbound";
    EXPECT_FALSE(b.MouseButton(A::Fire1)) << "no mouse map";
}

TEST(InputBindingsTest, PadControlsSayWhichWayToPushAnAxis) {
    const InputBindings b = From(R"({"player": "Player0", "controller": "Joystick", "bindings": [
        {"action": "Fire1", "axis": "RightTrigger"},
        {"action": "Vertical", "axis": "LeftStickY"},
        {"action": "Mouse_Y", "axis": "RightStickY", "invert": true},
        {"action": "HoverBackward", "axis": "LeftStickY", "range": "negative"},
        {"action": "UI_MenuVertical", "positive": "DpadUp", "negative": "DpadDown"},
        {"action": "Submit", "button": "South"}]})");
    // Only one of button and axis is compared, chosen by isAxis; the other holds a filler value,
    // as does sign in the button rows.
    struct Case {
        int action;
        bool negative;
        bool isAxis;
        GamepadButton button;
        GamepadAxis axis;
        float sign;
    };
    // A sign of -1 arises in three ways here: Vertical is asked for its negative side, Mouse_Y is
    // inverted by its binding, and HoverBackward covers only the negative half, so even its
    // positive side means pushing the stick down to -1.
    const Case cases[] = {
        {A::Submit, false, false, GamepadButton::South, GamepadAxis::LeftStickX, 1},
        {A::UI_MenuVertical, true, false, GamepadButton::DpadDown, GamepadAxis::LeftStickX, 1},
        {A::Fire1, false, true, GamepadButton::South, GamepadAxis::RightTrigger, 1},
        {A::Vertical, true, true, GamepadButton::South, GamepadAxis::LeftStickY, -1},
        {A::Mouse_Y, false, true, GamepadButton::South, GamepadAxis::RightStickY, -1},
        {A::HoverBackward, false, true, GamepadButton::South, GamepadAxis::LeftStickY, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(inputmap::ActionName(c.action));
        std::optional<PadControl> p = b.Pad(c.action, c.negative);
        // Must be an ASSERT, since the lines below dereference p.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->isAxis, c.isAxis);
        if (c.isAxis) {
            EXPECT_EQ(p->axis, c.axis);
            EXPECT_EQ(p->sign, c.sign);
        } else {
            EXPECT_EQ(p->button, c.button);
        }
    }
    EXPECT_FALSE(b.Pad(A::HoverBackward, true)) << "half an axis cannot be pushed the other way";
    ASSERT_TRUE(b.PadAxis(A::Mouse_Y));
    // The binding's inversion is folded into the sign, so a caller steering by this axis need not
    // know of it.
    EXPECT_EQ(b.PadAxis(A::Mouse_Y)->sign, -1.0f);
    EXPECT_FALSE(b.PadAxis(A::HoverBackward)) << "half an axis does not steer";
}

// The bot plays the shipped game with these: a map that lost one would leave it unable to walk,
// look, shoot or get through a menu with that device.
TEST(InputBindingsTest, TheShippedMapsGiveEveryDeviceWhatTheBotUses) {
    InputBindings b;
    std::string error;
    ASSERT_TRUE(b.Load(IB_SOURCE_CONTENT_DIR, error)) << error;
    for (int action : {A::Horizontal, A::Vertical, A::Jump, A::Pause, A::Submit, A::Cancel, A::UI_MenuUp, A::UI_MenuDown, A::UI_MenuLeft, A::UI_MenuRight}) {
        EXPECT_TRUE(b.Key(action)) << "no key for " << inputmap::ActionName(action);
        EXPECT_TRUE(b.Pad(action)) << "no pad control for " << inputmap::ActionName(action);
    }
    // Walking goes both ways: keys need one for each side, while a single whole axis serves both.
    for (int action : {A::Horizontal, A::Vertical}) {
        EXPECT_TRUE(b.Key(action, true)) << "no key for the negative side of " << inputmap::ActionName(action);
        EXPECT_TRUE(b.PadAxis(action)) << "no stick for " << inputmap::ActionName(action);
    }
    for (int action : {A::Fire1, A::Fire2}) {
        EXPECT_TRUE(b.MouseButton(action)) << "no mouse button for " << inputmap::ActionName(action);
        EXPECT_TRUE(b.Pad(action)) << "no pad control for " << inputmap::ActionName(action);
        EXPECT_TRUE(b.TouchElement(action)) << "no touch control for " << inputmap::ActionName(action);
    }
    EXPECT_TRUE(b.PadAxis(A::Mouse_X));
    EXPECT_TRUE(b.PadAxis(A::Mouse_Y));
}

}  // namespace
}  // namespace autoplay
