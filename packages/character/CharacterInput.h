#pragma once
// The character's side of the input-mapping package: the actions a character reads, from one
// player of the input maps (Player0 by default).
//
// When the scene has a TouchLookPad (found when the input wakes, or set in `lookPad`), look
// input comes from that pad alone, already scaled: the pad's drag is the look. Otherwise look
// comes from the player's Mouse_X / Mouse_Y actions (mouse and right stick), raw, for the camera
// to smooth; but the mouse looks only once the cursor has been locked for a whole frame. A free
// cursor points (at a menu over the running game, at the HUD's pause button), and moving it
// there must not turn the camera, not even in the frame whose click hands the mouse back to play;
// meanwhile only the stick looks (Right_Joystick_X / Right_Joystick_Y). Every other axis and
// every button comes from the player.
//
// With disableCursor set, the input asks for the cursor to be hidden (and locked, for mouse look)
// when it is enabled and when gameplay input is switched on, and asks for it back when either
// stops. The requests go to the cursor handler: the game routes them through its own cursor
// policy (a pad player, say, never gets the cursor back); without a handler the input sets the
// cursor itself. While gameplay input is off every read is at rest, so a paused or scripted
// moment needs no special case in the readers.
#include <functional>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace inputmap {
class Player;
}

namespace character {

class TouchLookPad;
struct LookSettings;

class CharacterInput : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CharacterInput>& t);

    int playerId = 0;
    bool disableCursor = false;
    engine::Ref<TouchLookPad> lookPad;

    inputmap::Player& Player() const;

    // Horizontal, Vertical.
    engine::Vector2 Move() const;
    // Mouse_X, Mouse_Y (the stick alone while the cursor is free); zero when look comes from a
    // touch pad.
    engine::Vector2 LookRaw() const;
    bool HasTouchLook() const;
    // The pad's look with the player's look settings applied (0 while it is not pressed).
    engine::Vector2 TouchLook(const LookSettings& settings) const;
    TouchLookPad* LookPad() const;

    bool JumpDown() const;
    bool FireHeld() const;
    bool FireDown() const;
    bool AimHeld() const;
    bool ChangeCameraDown() const;
    bool RunHeld() const;
    // Any action by id, through the same gate.
    bool GetButton(int actionId) const;
    bool GetButtonDown(int actionId) const;
    bool GetButtonUp(int actionId) const;
    float GetAxis(int actionId) const;

    void SetGameplayInput(bool on);

    // `show` true: the cursor is wanted back; false: hidden and locked for play. An empty
    // handler puts back the default.
    using CursorHandler = std::function<void(bool show)>;
    static void SetCursorHandler(CursorHandler handler);

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    bool Live() const { return _gameplay && IsActiveAndEnabled(); }
    void FindLookPad();
    static void RequestCursor(bool show);

    bool MouseLooks() const;

    bool _gameplay = true;
    long long _lockedSince = -1;  // the frame the cursor was first seen locked; -1 while free
};

}  // namespace character
