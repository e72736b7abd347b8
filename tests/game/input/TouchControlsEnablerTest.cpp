#include <gtest/gtest.h>

#include <string>

#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "game/GameFixture.h"
#include "game/GameOptions.h"
#include "game/input/InputManager.h"
#include "packages/character/CharacterInput.h"

using namespace game;

namespace {

class TouchControlsEnablerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Scene("Level1", R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"},
            {"name": "Hud", "components": [{"type": "TouchControlsEnabler", "_touchControlsParent": "Hud/Touch"}],
             "children": [{"name": "Touch", "components": [{"type": "TouchLookPad"}]}]},
            {"name": "Player", "components": [{"type": "CharacterInput", "disableCursor": true}]}]})");
    }
    void TearDown() override {
        SetGameOptions({});
        engine::Platform::Reset();
        GameTest::TearDown();
    }
};

// The controls show for touch play only, and then the cursor is left alone: on a desktop the
// mouse is the finger, which a locked cursor would pin in place. Elsewhere the mouse looks.
TEST_F(TouchControlsEnablerTest, TouchPlayShowsTheControlsAndLeavesTheCursorFree) {
    struct Case {
        const char* what;
        engine::RuntimePlatform platform;
        bool touchOption;
        bool touch;
    };
    const Case cases[] = {{"desktop", engine::RuntimePlatform::LinuxPlayer, false, false},
                          {"desktop with --touch", engine::RuntimePlatform::LinuxPlayer, true, true},
                          {"phone", engine::RuntimePlatform::Android, false, true},
                          {"tablet", engine::RuntimePlatform::IPhonePlayer, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Reset();
        engine::Scenes::Reset();
        engine::Cursor::Reset();
        engine::Platform::OverrideCurrent(c.platform);
        SetGameOptions(GameOptions{"", false, c.touchOption});
        Start("Level1");
        Frame();
        EXPECT_EQ(InputManager::TouchPlay(), c.touch);
        EXPECT_EQ(Find("Hud/Touch")->ActiveSelf(), c.touch);
        EXPECT_EQ(Find("Player")->GetComponent<character::CharacterInput>()->HasTouchLook(), c.touch);
        EXPECT_EQ(engine::Cursor::LockMode(), c.touch ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
        EXPECT_EQ(engine::Cursor::Visible(), c.touch);
    }
}

// A pad picked up on a touch screen: the controls make way, so the right stick looks (a live
// look pad takes the look over from everything else), and the next touch brings them back. A
// character that came up while they were hidden found no look pad, and is given theirs.
TEST_F(TouchControlsEnablerTest, APadInHandHidesTheControlsAndTheNextTouchBringsThemBack) {
    engine::Platform::OverrideCurrent(engine::RuntimePlatform::Android);
    engine::InputDevices::ConnectJoystick(1, "Xbox Wireless Controller", engine::JoystickKind::XboxOne);
    Start("Level1");
    Frame();
    auto* input = Find("Player")->GetComponent<character::CharacterInput>();
    EXPECT_FALSE(Find("Hud/Touch")->ActiveSelf()) << "a pad connected at start is the device in hand";
    EXPECT_FALSE(input->HasTouchLook());

    engine::InputDevices::QueueTouch(0, 900, 300, engine::TouchPhase::Began);
    Frame();
    engine::InputDevices::QueueTouch(0, 900, 300, engine::TouchPhase::Ended);
    Frame();
    Seconds(0.55);
    EXPECT_TRUE(Find("Hud/Touch")->ActiveSelf());
    EXPECT_TRUE(input->HasTouchLook());

    UsePad(1);
    EXPECT_FALSE(Find("Hud/Touch")->ActiveSelf());
    EXPECT_FALSE(input->HasTouchLook());
}

}  // namespace
