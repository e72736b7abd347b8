// Devices through the window: a virtual game controller, keys, pointer and fingers, the cursor.
#include <SDL2/SDL.h>

#include <optional>

#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/SdlInput.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::InputDevices;
using engine::JoystickKind;

// What the virtual pad was last told to do: the strengths of the latest request and how many
// requests came.
struct RumbleLog {
    Uint16 low = 0, high = 0;
    int calls = 0;
};

// SDL calls this with the userdata pointer that Attach stored in the description. Returning 0
// tells SDL that the rumble succeeded.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* log = static_cast<RumbleLog*>(userdata);
    log->low = low;
    log->high = high;
    ++log->calls;
    return 0;
}

// Gives each test one optional virtual pad. Attach creates and opens it and lets the engine notice
// it; TearDown unplugs it unless the test has already done so and cleared joystick_.
class InputTest : public WindowTest {
protected:
    // A pad SDL takes for a game controller: the vendor and product decide its type.
    int Attach(const char* name, Uint16 vendor, Uint16 product, RumbleLog* rumble = nullptr) {
        SDL_VirtualJoystickDesc desc;
        // Zeroing leaves the callbacks that are not set below null, and the version tells SDL
        // which layout of the structure it is given.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // The counts span SDL's whole controller enumerations, so tests can pass SDL_CONTROLLER_
        // values directly as raw axis and button numbers.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        // The callback is set together with its log, so RecordRumble is not installed without a
        // place to write to.
        if (rumble) {
            desc.userdata = rumble;
            desc.Rumble = RecordRumble;
        }
        // This is a device index, which can shift as devices come and go. Callers get the instance
        // id instead, which stays with this pad and is what the engine's functions are asked with.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
        // The engine learns of the pad from SDL's events, so they are drained before the id is
        // handed out.
        Drain();
        return SDL_JoystickInstanceID(joystick_);
    }
    void TearDown() override {
        if (joystick_) {
            // Looked up while the joystick is still open, because its instance id is read from the
            // handle, and detaching wants the device index.
            const int index = DeviceIndexOf(SDL_JoystickInstanceID(joystick_));
            SDL_JoystickClose(joystick_);
            if (index >= 0) SDL_JoystickDetachVirtual(index);
            joystick_ = nullptr;
            // Lets the engine see the pad leave before the base fixture is torn down.
            Drain();
        }
        WindowTest::TearDown();
    }
    // Translates an instance id to the present device index, or -1 when no such device is listed.
    static int DeviceIndexOf(SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        }
        return -1;
    }
    // Takes the event by value because SDL_PushEvent wants a pointer to a modifiable one; SDL
    // copies it into its queue.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }

    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(InputTest, VirtualPadIsSeenWithItsNameAndKindAndMovesTheSticks) {
    const int id = Attach("Ironbloom Test Pad", 0x054C, 0x09CC);  // a DualShock 4's ids
    ASSERT_TRUE(InputDevices::IsJoystickConnected(id));
    EXPECT_EQ(InputDevices::JoystickName(id), "Ironbloom Test Pad");
    EXPECT_EQ(InputDevices::GetJoystickKind(id), JoystickKind::DualShock4);

    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL counts a stick's y downwards and the engine upwards, so the lowest raw value must arrive
    // as about +1.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: up
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
    Drain(1);
    EXPECT_NEAR(InputDevices::GetJoystickAxis(id, GamepadAxis::LeftStickX), 1.0f, 0.01f);
    EXPECT_NEAR(InputDevices::GetJoystickAxis(id, GamepadAxis::LeftStickY), 1.0f, 0.01f);
    EXPECT_NEAR(InputDevices::GetJoystickAxis(id, GamepadAxis::RightTrigger), 1.0f, 0.01f);
    EXPECT_TRUE(InputDevices::GetJoystickButton(id, engine::GamepadButton::South));

    // The test unplugs the pad itself. Clearing joystick_ keeps TearDown from closing it a second
    // time, and the id is kept to ask about the pad that has gone.
    const int index = DeviceIndexOf(id);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index);
    Drain();
    EXPECT_FALSE(InputDevices::IsJoystickConnected(id)) << "unplugging disconnects the pad";
}

TEST_F(InputTest, RumbleRequestsReachThePad) {
    RumbleLog log;
    const int id = Attach("Rumble Pad", 0x045E, 0x02EA, &log);  // an Xbox One pad's ids
    EXPECT_EQ(InputDevices::GetJoystickKind(id), JoystickKind::XboxOne);
    ASSERT_TRUE(InputDevices::JoystickCanRumble(id));
    ASSERT_TRUE(InputDevices::SetJoystickRumble(id, 0.5f, 1.0f, 0.0f));
    Drain(1);
    // At least one call is enough, since the same request may be sent again; the strengths of the
    // latest one are what count.
    EXPECT_GE(log.calls, 1);
    // Half of 65535 is 32767.5, so the tolerance admits either way of rounding.
    EXPECT_NEAR(log.low, 32768, 2);
    EXPECT_EQ(log.high, 65535);
    InputDevices::StopJoystickRumble(id);
    Drain(1);
    // Stopping has to reach the pad as a request with both strengths at zero, not merely end
    // further requests.
    EXPECT_EQ(log.low, 0);
    EXPECT_EQ(log.high, 0);
}

TEST(SdlNames, SdlTypesKeysButtonsAndAxesMapToTheEngineNames) {
    const std::pair<SDL_GameControllerType, JoystickKind> cases[] = {
        {SDL_CONTROLLER_TYPE_PS4, JoystickKind::DualShock4},  {SDL_CONTROLLER_TYPE_PS5, JoystickKind::DualSense},
        {SDL_CONTROLLER_TYPE_XBOXONE, JoystickKind::XboxOne}, {SDL_CONTROLLER_TYPE_XBOX360, JoystickKind::Xbox360},
        {SDL_CONTROLLER_TYPE_UNKNOWN, JoystickKind::Unknown},
    };
    for (const auto& [type, kind] : cases) EXPECT_EQ(platform::SdlInput::KindFor(type), kind) << type;
    // SDL numbers the rows 1..9 then 0; its A is the south face button whatever the label says.
    const std::pair<SDL_Scancode, std::optional<Key>> keys[] = {
        {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_Z, Key::Z},         {SDL_SCANCODE_1, Key::Alpha1},
        {SDL_SCANCODE_0, Key::Alpha0},      {SDL_SCANCODE_KP_9, Key::Keypad9}, {SDL_SCANCODE_F9, Key::F9},
        {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_APPLICATION, std::nullopt},
    };
    // An empty optional marks a key that has no engine name. The back key shares Escape with the
    // keyboard's own.
    for (const auto& [scancode, key] : keys) EXPECT_EQ(platform::SdlInput::KeyFor(scancode), key) << SDL_GetScancodeName(scancode);
    EXPECT_EQ(platform::SdlInput::ButtonFor(SDL_CONTROLLER_BUTTON_A), GamepadButton::South);
    EXPECT_EQ(platform::SdlInput::ButtonFor(SDL_CONTROLLER_BUTTON_Y), GamepadButton::North);
    EXPECT_EQ(platform::SdlInput::ButtonFor(SDL_CONTROLLER_BUTTON_TOUCHPAD), std::nullopt);
    EXPECT_EQ(platform::SdlInput::AxisFor(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), GamepadAxis::RightTrigger);
    EXPECT_EQ(platform::SdlInput::AxisFor(SDL_CONTROLLER_AXIS_INVALID), std::nullopt);
    // A stick's y changes sign on the way, so fully down, 32767 in SDL, becomes -1. A trigger has
    // no negative side, so even -32768 reads as 0.
    EXPECT_FLOAT_EQ(platform::SdlInput::AxisValue(GamepadAxis::RightStickY, 32767), -1.0f);
    EXPECT_FLOAT_EQ(platform::SdlInput::AxisValue(GamepadAxis::LeftTrigger, -32768), 0.0f);
}

TEST_F(InputTest, KeysMouseAndFingersReachTheEngineAndTheUi) {
    // The button covers x 100 to 180 and y 100 to 140 from the window's top, so the press at (120,
    // 110) below falls inside it.
    auto* button = Widget("Button", 100, 100, 80, 40)->AddComponent<engine::Button>();
    button->Object().AddComponent<engine::Image>();
    int clicks = 0;
    button->onClick.AddListener(engine::Callback<>::Keyed(button, [&] { ++clicks; }));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    Push(key);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 120;
    down.button.y = 110;
    Push(down);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    // Press and release are queued together and drained as one frame; a click that short must
    // still be delivered.
    Push(up);
    Drain(1);
    EXPECT_TRUE(InputDevices::GetKeyDown(engine::Key::W));
    EXPECT_TRUE(InputDevices::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    // SDL gives finger positions as fractions of the window, counted from the top: 0.25 from the
    // top is 0.75 of the height from the bottom.
    finger.tfinger.y = 0.25f;
    Push(finger);
    Drain(1);
    ASSERT_EQ(InputDevices::Touches().size(), 1u);
    EXPECT_FLOAT_EQ(InputDevices::Touches()[0].position.x, WIDTH * 0.5f);
    EXPECT_FLOAT_EQ(InputDevices::Touches()[0].position.y, HEIGHT * 0.75f) << "engine positions count from the bottom";
    finger.type = SDL_FINGERUP;
    // Pixels divided by the window's size give the fractions SDL uses, so the finger lifts at
    // (140, 120).
    finger.tfinger.x = 140.0f / WIDTH;
    finger.tfinger.y = 120.0f / HEIGHT;
    Push(finger);
    Drain(1);
    // A lifted finger is still listed in the frame that reports its end. With at(), an empty list
    // throws instead of being read out of bounds.
    EXPECT_EQ(InputDevices::Touches().at(0).phase, engine::TouchPhase::Ended);
    EXPECT_FALSE(InputDevices::GetMouseButton(0)) << "a finger is not the mouse";
}

TEST_F(InputTest, TouchEmulationMakesTheMouseAFinger) {
    Backend().Input().SetTouchEmulation(true);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 40;
    down.button.y = 30;
    Push(down);
    Drain(1);
    // Switched off before the first assertion, which could leave the test early with emulation
    // still on. The touch made in the drained frame stays listed.
    Backend().Input().SetTouchEmulation(false);
    ASSERT_EQ(InputDevices::Touches().size(), 1u);
    EXPECT_EQ(InputDevices::Touches()[0].phase, engine::TouchPhase::Began);
    // The mouse position is turned over as well: 30 pixels from the top is HEIGHT - 30 from the
    // bottom.
    EXPECT_FLOAT_EQ(InputDevices::Touches()[0].position.y, HEIGHT - 30.0f);
    EXPECT_FALSE(InputDevices::GetMouseButton(0));
}

TEST_F(InputTest, CustomCursorImageIsDrawnAtTheMouse) {
    testsupport::TempContent content;
    content.Write("ui/cursor.json", R"({"width": 8, "height": 8, "color": "#FF00FFFF"})");
    // With the offset {0, 0} the image's corner sits at the pointer. An 8 by 8 image at (100, 50)
    // covers x 100 to 107 and y 50 to 57, so (103, 53) is inside and (120, 53) is beside it.
    engine::Cursor::SetImage("ui/cursor.json", {0, 0});
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    Push(move);
    Drain(1);
    const platform::Image shot = Shot();
    EXPECT_EQ(shot.At(103, 53, 0), 255);
    EXPECT_EQ(shot.At(103, 53, 1), 0);
    EXPECT_EQ(shot.At(103, 53, 2), 255);
    EXPECT_EQ(shot.At(120, 53, 0), 0) << "only the image's own pixels";
    // SDL_QUERY asks for the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the system arrow hides under the image";
    engine::Cursor::SetVisible(false);
    EXPECT_EQ(Shot().At(103, 53, 0), 0);
    // Cursor settings are global, so the image and the hidden state are undone for the tests that
    // follow.
    engine::Cursor::Reset();
}

TEST_F(InputTest, LockedCursorTurnsOnRelativeMotion) {
    engine::Cursor::SetLockMode(engine::CursorLockMode::Locked);
    // The lock mode is set on the engine's side; a frame is drained before SDL's own state is
    // asked for, here and after the release.
    Drain(1);
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
    engine::Cursor::SetLockMode(engine::CursorLockMode::None);
    Drain(1);
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
}

}  // namespace
}  // namespace platformtest
