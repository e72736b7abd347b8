#pragma once
// The game's fixture with the input manager's devices at hand: pads of both kinds, touch on the
// bare screen, and objects made while the game runs (a prompt that comes up in a panel later).
#include <memory>
#include <string>

#include "engine/content/Template.h"
#include "engine/input/InputDevices.h"
#include "game/GameFixture.h"
#include "game/input/InputManager.h"

namespace inputtest {

// Pads as the platform names them: a DualShock 4 reports "Sony" in its name, the others do not.
inline constexpr int PS_PAD = 1;
inline constexpr int XBOX_PAD = 2;
inline constexpr int OTHER_PAD = 3;

class InputTest : public gametest::GameTest {
protected:
    void ConnectPads() {
        engine::InputDevices::ConnectJoystick(PS_PAD, "Wireless Controller", engine::JoystickKind::DualShock4);
        engine::InputDevices::ConnectJoystick(XBOX_PAD, "Xbox Wireless Controller", engine::JoystickKind::XboxOne);
        engine::InputDevices::ConnectJoystick(OTHER_PAD, "Generic USB Pad", engine::JoystickKind::Generic);
    }

    // A finger tapping the bare screen (no on-screen control under it), then the next poll.
    void TapScreen(float x = 640, float y = 360) {
        engine::InputDevices::QueueTouch(0, x, y, engine::TouchPhase::Began);
        Frame();
        engine::InputDevices::QueueTouch(0, x, y, engine::TouchPhase::Ended);
        Frame();
        Seconds(0.55);
    }

    // A pad button pressed and released, without waiting for the input manager's poll.
    void TouchPad(int id) {
        engine::InputDevices::QueueJoystickButton(id, engine::GamepadButton::North, true);
        Frame();
        engine::InputDevices::QueueJoystickButton(id, engine::GamepadButton::North, false);
        Frame();
    }

    // Makes `json` (a template root) while the game runs, as a panel showing a prompt would; the
    // copy keeps the root's own name, so tests find it by the paths its references use.
    engine::SceneObject* Make(const std::string& json) {
        std::shared_ptr<engine::Template> t = engine::Template::FromText(R"({"root": )" + json + "}", "made");
        EXPECT_TRUE(t) << json;
        if (!t) return nullptr;
        engine::SceneObject* o = engine::Instantiate(*t);
        o->SetName(t->RootName());
        return o;
    }

    static bool On(const std::string& path) {
        engine::SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
};

}  // namespace inputtest
