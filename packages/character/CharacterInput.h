#pragma once
// The character's side of the input-mapping package: the actions a character reads, from one
// player of the input maps (Player0 by default).
//
// When the scene has a TouchLookPad (found when the input wakes, or set in `lookPad`), look
// input comes from that pad alone, already scaled: the pad's drag is the look. Otherwise look
// comes from the player's Mouse_X / Mouse_Y actions (mouse and right stick), raw, for the camera
// to smooth. Every other axis and every button comes from the player.
//
// With disableCursor set, the cursor is locked and hidden while the input is enabled and gameplay
// input is on, and given back when either stops. While gameplay input is off every read is at
// rest, so a paused or scripted moment needs no special case in the readers.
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

class CharacterInput : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CharacterInput>& t);

    int playerId = 0;
    bool disableCursor = false;
    engine::Ref<TouchLookPad> lookPad;

    inputmap::Player& Player() const;

    // Horizontal, Vertical.
    engine::Vector2 Move() const;
    // Mouse_X, Mouse_Y; zero when look comes from a touch pad.
    engine::Vector2 LookRaw() const;
    bool HasTouchLook() const;
    // The pad's look with the player's settings applied (0 while it is not pressed).
    engine::Vector2 TouchLook(bool invertX, bool invertY, float cameraSensitivity) const;
    TouchLookPad* LookPad() const;

    bool JumpDown() const;
    bool FireHeld() const;
    bool FireDown() const;
    bool FireUp() const;
    bool AimHeld() const;
    bool CrouchHeld() const;
    bool CrouchDown() const;
    bool ChangeCameraDown() const;
    bool RunHeld() const;
    // Any action by id, through the same gate.
    bool GetButton(int actionId) const;
    bool GetButtonDown(int actionId) const;
    bool GetButtonUp(int actionId) const;
    float GetAxis(int actionId) const;

    void SetGameplayInput(bool on);
    bool GameplayInput() const { return _gameplay; }

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDisabled() override;
    // Hides and locks the cursor for play, or gives it back. The game may route this through
    // its own cursor policy.
    virtual void ApplyCursor(bool playing);

private:
    bool Live() const { return _gameplay && IsActiveAndEnabled(); }
    void FindLookPad();

    bool _gameplay = true;
};

}  // namespace character
