/*
 * Drives the input manager with simulated pads, keys, mouse and touch, and checks which device it
 * reports, which events it raises, and how the cursor, vibration and camera settings follow.
 * Detection has two stages: a choice made from the joystick names at start-up, then a poll on real
 * time that notices the device in use. Pads meant for the first stage are therefore connected
 * before Start, and those meant only for the second after it. Tests that loop over cases call
 * Restart first, so that each case goes through start-up again.
 */
#include <gtest/gtest.h>

#include "engine/input/Cursor.h"
#include "game/GameFixture.h"
#include "game/input/InputManager.h"
#include "packages/character/LookSettings.h"
#include "packages/inputmap/InputMappingManager.h"

using namespace game;
using Module = InputManager::LastActiveControlModule;
using Kind = InputManager::JoysticType;

namespace {

// Tallies the manager's two events separately, so a test can tell a change of device from a change
// that also affects the layout.
class Counter : public engine::Behaviour {
public:
    int changed = 0;
    int layout = 0;
    void Changed() { ++changed; }
    void Layout() { ++layout; }
};

class InputManagerTest : public gametest::GameTest {
protected:
    // Dereferences the instance without a check, so use it only while a scene with an input
    // manager is running.
    static InputManager& Im() { return *InputManager::Instance(); }
    // Counting begins at this call, so events raised during Start are not included. Call it after
    // Start when a test expects exact totals.
    Counter* Count() {
        auto* c = engine::SceneObject::Create("Counter")->AddComponent<Counter>();
        InputManager::ControllerChanged().AddListener(c, &Counter::Changed);
        InputManager::UiLayoutChange().AddListener(c, &Counter::Layout);
        return c;
    }
    // Holds an on-screen button for one frame and lets go of it, then waits 0.55 s, a little over
    // the half-second poll interval, so that a poll has noticed the touch by the time this
    // returns.
    void UseTouch() {
        inputmap::CustomController* touch = inputmap::InputMappingManager::Map().GetCustomController("TouchControls");
        touch->SetButtonValue(6, true);
        Frame();
        touch->ClearValues();
        Frame();
        Seconds(0.55);
    }
    // Splices the setting into the managers template as text: Force("PS4") turns {"type":
    // "InputManager" into {"type": "InputManager", "_forceInput": "PS4". The searched text must
    // match the template to the space, or find returns npos and replace throws. Call it before
    // Start, so that the manager is made from the changed template.
    void Force(const char* type) {
        std::string managers = gametest::MANAGERS;
        const std::string im = R"({"type": "InputManager")";
        managers.replace(managers.find(im), im.size(), R"({"type": "InputManager", "_forceInput": ")" + std::string(type) + "\"");
        content_.Write("templates/Managers.json", managers);
        engine::Assets::Clear();  // the cached managers template is the old one
    }
    // The argument is a zero-based position in the joystick list, not the id given to
    // ConnectJoystick: the pad connected as 1 is read as 0.
    static float Vibration(size_t pad) { return inputmap::InputMappingManager::Map().Joysticks()[pad]->GetVibration(1); }
};

// With several pads the last one connected decides: "Generic Pad" then "Xbox One" gives the Xbox
// kind, and the reverse order gives PS4. A name without "Xbox" in that exact case falls to PS4.
TEST_F(InputManagerTest, AtStartUpTheLastJoystickNameDecidesWithTheBoxRule) {
    struct Case {
        std::vector<const char*> pads;
        Module module;
        Kind kind;
    };
    const Case cases[] = {{{"Xbox Wireless Controller"}, Module::Controller, Kind::XB1Controller},
                          {{"Generic Pad"}, Module::Controller, Kind::PS4Controller},
                          {{"XBOX 360 pad"}, Module::Controller, Kind::PS4Controller},  // the rule is case-sensitive
                          {{"Generic Pad", "Xbox One"}, Module::Controller, Kind::XB1Controller},
                          {{"Xbox One", "Generic Pad"}, Module::Controller, Kind::PS4Controller},
                          {{}, Module::Keyboard, Kind::PS4Controller}};  // no pad: the kind stays as it was
    Build();
    for (const Case& c : cases) {
        // Drops the previous case's pads as well; the last row relies on this when it expects no
        // joystick to be connected.
        Restart();
        for (size_t i = 0; i < c.pads.size(); ++i) engine::InputDevices::ConnectJoystick(static_cast<int>(i + 1), c.pads[i], engine::JoystickKind::Unknown);
        Start("Level1");
        // Calling back() on an empty vector is undefined, so the row without pads needs its own
        // label.
        const std::string pads = c.pads.empty() ? "no pad" : c.pads.back();
        EXPECT_EQ(InputManager::CurrentActiveControlModule(), c.module) << pads;
        EXPECT_EQ(InputManager::JoystickType(), c.kind) << pads;
        EXPECT_EQ(InputManager::JoystickIsConnected(), !c.pads.empty()) << pads;
    }
}

// The rule in play differs from the one at start-up. "Generic Pad" would count as PS4 style when
// the game starts, but becomes Xbox style once it is used, because its name lacks "Sony".
TEST_F(InputManagerTest, InPlayOnlyAPadWithSonyInItsNameIsPs4Style) {
    engine::InputDevices::ConnectJoystick(1, "Generic Pad", engine::JoystickKind::Unknown);
    engine::InputDevices::ConnectJoystick(2, "Wireless Controller", engine::JoystickKind::DualShock4);  // known as "Sony DualShock 4"
    Start("Level1");
    ASSERT_EQ(InputManager::JoystickType(), Kind::PS4Controller);
    Counter* c = Count();
    UsePad(1);
    EXPECT_EQ(InputManager::JoystickType(), Kind::XB1Controller);
    UsePad(2);
    EXPECT_EQ(InputManager::JoystickType(), Kind::PS4Controller);
    EXPECT_EQ(c->changed + c->layout, 0);  // another kind of pad alone is no change
    UseKeyboard();
    // Moving to the keyboard in play clears the kind, whereas a start without a pad leaves it at
    // PS4.
    EXPECT_EQ(InputManager::JoystickType(), std::nullopt);
    EXPECT_EQ(InputManager::CurrentActiveControlModule(), Module::Keyboard);
}

TEST_F(InputManagerTest, ChangesRaiseControllerChangedAndOnlyThoseToOrFromAPadTheLayoutChange) {
    Start("Level1");
    // Connected after Start, so the start-up choice sees no pad and the session begins on the
    // keyboard.
    engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic);
    Counter* c = Count();
    struct Step {
        const char* use;
        Module module;
        int changed, layout;
    };
    // The counts are running totals. The first keyboard step adds nothing because the keyboard is
    // already current. Mouse adds a change only (1, 0), the pad adds both (2, 1), and so does
    // going back to the keyboard (3, 2). Touch reports as Mouse, so coming from the keyboard it
    // leaves the layout count at 2.
    const Step steps[] = {{"keyboard", Module::Keyboard, 0, 0}, {"mouse", Module::Mouse, 1, 0},    {"pad", Module::Controller, 2, 1},
                          {"keyboard", Module::Keyboard, 3, 2}, {"touch", Module::Mouse, 4, 2},    {"pad", Module::Controller, 5, 3}};
    for (const Step& s : steps) {
        const std::string use = s.use;
        if (use == "keyboard") UseKeyboard();
        if (use == "mouse") UseMouse();
        if (use == "pad") UsePad(1);
        if (use == "touch") UseTouch();
        EXPECT_EQ(InputManager::CurrentActiveControlModule(), s.module) << use;
        EXPECT_EQ(c->changed, s.changed) << use;
        EXPECT_EQ(c->layout, s.layout) << use;
    }
    EXPECT_FALSE(engine::Cursor::Visible());  // from touch to a pad: hidden
}

TEST_F(InputManagerTest, TheCursorShowsForKeyboardAndMouseInMenusAndOnlyWhenAskedDuringPlay) {
    for (const char* scene : {"MainMenu", "Level1"}) {
        Restart();
        engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic);
        Start(scene);
        EXPECT_FALSE(engine::Cursor::Visible()) << scene;
        EXPECT_EQ(engine::Cursor::LockMode(), engine::CursorLockMode::Locked) << scene;
        Im().SetCursor(true);  // a pad is in use: refused
        EXPECT_FALSE(engine::Cursor::Visible()) << scene;

        UseKeyboard();
        // Wrapping the literal in std::string compares the text; two char pointers would compare
        // addresses.
        const bool menu = scene == std::string("MainMenu");
        EXPECT_EQ(engine::Cursor::Visible(), menu) << scene;
        Im().SetCursor(true);
        EXPECT_TRUE(engine::Cursor::Visible()) << scene;
        EXPECT_EQ(engine::Cursor::LockMode(), engine::CursorLockMode::None) << scene;
    }
}

TEST_F(InputManagerTest, AForcedInputTypeIsReportedAndStopsDetection) {
    struct Case {
        const char* force;
        bool padAtStart;
        Module module;
        std::optional<Kind> kind;
    };
    // The Keyboard row still expects a kind: the pad present at start sets it to PS4 by the name
    // rule, and forcing the module does not clear it.
    const Case cases[] = {{"Xbox", false, Module::Controller, Kind::XB1Controller}, {"PS4", false, Module::Controller, Kind::PS4Controller},
                          {"Keyboard", true, Module::Keyboard, Kind::PS4Controller}};
    for (const Case& c : cases) {
        Restart();
        built_ = false;
        Force(c.force);
        if (c.padAtStart) engine::InputDevices::ConnectJoystick(1, "Generic Pad", engine::JoystickKind::Unknown);
        Start("Level1");
        Counter* counter = Count();
        EXPECT_FALSE(engine::Cursor::Visible()) << c.force;  // a forced pad, or a pad detected at start

        // The forced pad types start with no pad, so the kind they report can come only from the
        // setting. The pad joins now to give detection something it must ignore.
        if (!c.padAtStart) engine::InputDevices::ConnectJoystick(1, "Generic Pad", engine::JoystickKind::Unknown);
        UseMouse();
        UsePad(1);
        EXPECT_EQ(InputManager::CurrentActiveControlModule(), c.module) << c.force;
        EXPECT_EQ(InputManager::JoystickType(), c.kind) << c.force;
        EXPECT_EQ(counter->changed + counter->layout, 0) << c.force;

        // Vibration follows the detected family, which a forced type freezes at its start-up value.
        Im().ControllerVibrate(1.0f);
        // In the Keyboard row a pad was detected at start, so it vibrates although the reported
        // module is Keyboard. In the Xbox and PS4 rows nothing was connected at start, so the pad
        // stays still although the module is Controller.
        EXPECT_EQ(Vibration(0), c.padAtStart ? 1.0f : 0.0f) << c.force;
    }
}

TEST_F(InputManagerTest, VibrationStopsOnRealTimeAndANewRequestMovesTheStop) {
    engine::InputDevices::ConnectJoystick(1, "Pad", engine::JoystickKind::Generic, true);
    engine::InputDevices::ConnectJoystick(2, "Old Pad", engine::JoystickKind::Generic, false);
    Start("Level1");
    engine::Time::SetTimeScale(GameManager::PAUSED_TIME_SCALE);
    Im().ControllerVibrate(2.0f);
    EXPECT_FLOAT_EQ(Vibration(0), 1.0f);
    EXPECT_FLOAT_EQ(Vibration(1), 0.0f);  // cannot vibrate
    Seconds(1.0);
    // The first request would stop at 2.0 s. This one, made at 1.0 s, moves the stop to 3.0 s:
    // still on at 2.9 s, off at 3.05 s.
    Im().ControllerVibrate(2.0f);
    Seconds(1.9);
    EXPECT_FLOAT_EQ(Vibration(0), 1.0f);  // 2.9 s after the first request
    Seconds(0.15);
    EXPECT_FLOAT_EQ(Vibration(0), 0.0f);
}

// The mouse moves well before the poll and then rests, so the manager has to remember the movement
// until it polls. The two frames plus 0.4 s stay short of half a second; the last 0.1 s takes the
// total past it.
TEST_F(InputManagerTest, TheFirstPollComesHalfASecondOfRealTimeAfterStartEvenWhenPaused) {
    Start("Level1");
    engine::Time::SetTimeScale(GameManager::PAUSED_TIME_SCALE);
    engine::InputDevices::QueueMouseMove(100, 100);
    Frame();
    engine::InputDevices::QueueMouseMove(200, 200);
    Frame();
    Seconds(0.4);
    EXPECT_EQ(Im().DetectedControlModule(), Module::Keyboard);
    Seconds(0.1);
    EXPECT_EQ(Im().DetectedControlModule(), Module::Mouse);
}

TEST_F(InputManagerTest, CameraSensitivityIsClampedAndTheInvertFlagsAreKept) {
    Start("Level1");
    // The kept range is 0.5 to 1.5 with both ends allowed: 2.0 is cut to 1.5 and 0.1 raised to
    // 0.5. The last pair leaves 1.2 in force for the check further down.
    const std::pair<float, float> cases[] = {{2.0f, 1.5f}, {0.1f, 0.5f}, {1.5f, 1.5f}, {0.5f, 0.5f}, {1.2f, 1.2f}};
    for (auto [in, kept] : cases) {
        Im().SetCameraSensitivity(in);
        EXPECT_FLOAT_EQ(Im().CameraSensitivity(), kept) << in;
    }
    Im().SetInvertX(true);
    Im().SetInvertY(false);
    EXPECT_TRUE(Im().InvertX());
    EXPECT_FALSE(Im().InvertY());

    // They are the settings the camera and the touch look pad turn by, and only while the input
    // manager lives.
    const character::LookSettings look = character::LookSettings::Current();
    EXPECT_TRUE(look.invertX);
    EXPECT_FALSE(look.invertY);
    EXPECT_FLOAT_EQ(look.sensitivity, 1.2f);
    // Destroys the manager, after which the look settings fall back to sensitivity 1.0 and no
    // inversion. Im() must not be used past this point.
    engine::World::Reset();
    EXPECT_FLOAT_EQ(character::LookSettings::Current().sensitivity, 1.0f);
    EXPECT_FALSE(character::LookSettings::Current().invertX);
}

}  // namespace
