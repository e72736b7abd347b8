// Names are what content files and designers type, so every enumerator must survive the trip.
#include <gtest/gtest.h>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/input/Platform.h"

namespace engine {
namespace {

// The loops cast plain integers, so they rely on enumerators running from 0 without gaps.
// Platforms have no count here: OSXEditor serves as the last value, and one added after it needs
// this bound moved.
TEST(InputNamesTest, EveryNameParsesBack) {
    for (size_t i = 0; i < KEY_COUNT; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(ParseKey(KeyName(key)), key) << KeyName(key);
    }
    for (size_t i = 0; i < GAMEPAD_BUTTON_COUNT; ++i) {
        const auto button = static_cast<GamepadButton>(i);
        EXPECT_EQ(ParseGamepadButton(GamepadButtonName(button)), button);
    }
    for (size_t i = 0; i < GAMEPAD_AXIS_COUNT; ++i) {
        const auto axis = static_cast<GamepadAxis>(i);
        EXPECT_EQ(ParseGamepadAxis(GamepadAxisName(axis)), axis);
    }
    for (int i = 0; i <= static_cast<int>(RuntimePlatform::OSXEditor); ++i) {
        const auto platform = static_cast<RuntimePlatform>(i);
        EXPECT_EQ(ParsePlatform(PlatformName(platform)), platform);
    }
}

// Parsing ignores case and accepts aliases, such as Select for Back, while an unknown name gives
// nullopt instead of a default value.
TEST(InputNamesTest, SpellingsPeopleUse) {
    EXPECT_EQ(KeyName(Key::Alpha1), "Alpha1");
    EXPECT_EQ(KeyName(Key::UpArrow), "UpArrow");
    EXPECT_EQ(ParseKey("leftshift"), Key::LeftShift);
    EXPECT_EQ(ParseKey("f7"), Key::F7);
    EXPECT_EQ(ParseKey("F13"), std::nullopt);
    EXPECT_EQ(ParseKey(""), std::nullopt);
    EXPECT_EQ(ParseGamepadButton("Select"), GamepadButton::Back);
    EXPECT_EQ(ParsePlatform("Playstation"), std::nullopt);
}

TEST(PlatformTest, OverrideAndScreen) {
    // The override is process-wide and this test has no fixture, so it resets by hand. Resetting
    // first also makes sure that built holds the real platform and not an earlier override.
    Platform::Reset();
    const RuntimePlatform built = Platform::Current();
    Platform::OverrideCurrent(RuntimePlatform::Android);
    EXPECT_EQ(Platform::Current(), RuntimePlatform::Android);
    EXPECT_TRUE(Platform::IsMobile());
    Platform::Reset();
    EXPECT_EQ(Platform::Current(), built);

    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    // Sizes are held to at least 1, which keeps a width-to-height ratio defined.
    Screen::SetSize(0, -5);  // a minimised window
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    Screen::Reset();
}

}  // namespace
}  // namespace engine
