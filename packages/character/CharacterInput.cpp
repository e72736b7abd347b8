/*
 * Answers a character's questions about input from one player's mapped actions, with each action
 * read passing through Live(), which needs both the gameplay switch and an enabled component. Look
 * has two exclusive routes: LookRaw gives zero while a pad is active, and TouchLook gives zero
 * while none is. OnFrame notes when the cursor became locked, and MouseLooks compares that note
 * with the current frame to choose between mouse and stick.
 */
#include "packages/character/CharacterInput.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/scene/World.h"
#include "packages/character/LookSettings.h"
#include "packages/character/TouchLookPad.h"
#include "packages/inputmap/Actions.h"
#include "packages/inputmap/InputMappingManager.h"
#include "packages/inputmap/Player.h"

namespace character {

namespace A = inputmap::Actions;

void CharacterInput::Reflect(engine::TypeBuilder<CharacterInput>& t) {
    t.Field("playerId", &CharacterInput::playerId)
        .Field("disableCursor", &CharacterInput::disableCursor)
        .Field("lookPad", &CharacterInput::lookPad)
        .Method("SetGameplayInput", &CharacterInput::SetGameplayInput);
}

// Looked up on each call, so a changed playerId takes effect at the next read.
inputmap::Player& CharacterInput::Player() const { return inputmap::InputMappingManager::PlayerById(playerId); }

engine::Vector2 CharacterInput::Move() const {
    if (!Live()) return {};
    const inputmap::Player& p = Player();
    return {p.GetAxis(A::Horizontal), p.GetAxis(A::Vertical)};
}

engine::Vector2 CharacterInput::LookRaw() const {
    if (!Live() || HasTouchLook()) return {};
    const inputmap::Player& p = Player();
    if (!MouseLooks()) return {p.GetAxis(A::Right_Joystick_X), p.GetAxis(A::Right_Joystick_Y)};
    return {p.GetAxis(A::Mouse_X), p.GetAxis(A::Mouse_Y)};
}

bool CharacterInput::MouseLooks() const {
    // The comparison is strict: a lock first noted in frame 100 gives false during frame 100 and
    // true from 101 on. The lock mode is asked again because the cursor may have been freed since
    // OnFrame last ran.
    return engine::Cursor::LockMode() == engine::CursorLockMode::Locked && _lockedSince >= 0 && _lockedSince < engine::Time::FrameCount();
}

// Before the late frame, where the camera reads the look: a lock made while this frame's input
// was handled (a click on a menu's button) leaves this frame's pointer motion out.
void CharacterInput::OnFrame() {
    if (engine::Cursor::LockMode() != engine::CursorLockMode::Locked) {
        _lockedSince = -1;
    } else if (_lockedSince < 0) {
        // Stored only on the change from free to locked, so the first frame number stays while the
        // lock lasts.
        _lockedSince = engine::Time::FrameCount();
    }
}

TouchLookPad* CharacterInput::LookPad() const { return lookPad.Get(); }

bool CharacterInput::HasTouchLook() const {
    const TouchLookPad* pad = lookPad.Get();
    return pad && pad->IsActiveAndEnabled();
}

engine::Vector2 CharacterInput::TouchLook(const LookSettings& settings) const {
    const TouchLookPad* pad = lookPad.Get();
    if (!Live() || !pad || !pad->IsActiveAndEnabled()) return {};
    return pad->Look(settings);
}

bool CharacterInput::JumpDown() const { return GetButtonDown(A::Jump); }
bool CharacterInput::FireHeld() const { return GetButton(A::Fire1); }
bool CharacterInput::FireDown() const { return GetButtonDown(A::Fire1); }
bool CharacterInput::AimHeld() const { return GetButton(A::Fire2); }
bool CharacterInput::ChangeCameraDown() const { return GetButtonDown(A::Toggle_Perspective); }
bool CharacterInput::RunHeld() const { return GetButton(A::Change_Speeds); }

bool CharacterInput::GetButton(int actionId) const { return Live() && Player().GetButton(actionId); }
bool CharacterInput::GetButtonDown(int actionId) const { return Live() && Player().GetButtonDown(actionId); }
bool CharacterInput::GetButtonUp(int actionId) const { return Live() && Player().GetButtonUp(actionId); }
float CharacterInput::GetAxis(int actionId) const { return Live() ? Player().GetAxis(actionId) : 0.0f; }

void CharacterInput::SetGameplayInput(bool on) {
    // An unchanged value sends no second cursor request. A change made while the component is
    // disabled is still stored, and OnEnabled acts on it later.
    if (_gameplay == on) return;
    _gameplay = on;
    if (disableCursor && IsActiveAndEnabled()) RequestCursor(!on);
}

void CharacterInput::FindLookPad() {
    // A pad already set is kept. The search runs at wake and again on the first frame, which
    // catches a pad that did not exist at wake.
    if (!lookPad) lookPad.Reset(engine::FindObjectOfType<TouchLookPad>());
}

void CharacterInput::OnWake() { FindLookPad(); }

void CharacterInput::OnFirstFrame() { FindLookPad(); }

void CharacterInput::OnEnabled() {
    if (disableCursor && _gameplay) RequestCursor(false);
}

void CharacterInput::OnDisabled() {
    if (disableCursor) RequestCursor(true);
}

namespace {
CharacterInput::CursorHandler& Handler() {
    // One handler serves all instances. Being a function-local static, it is built at first use
    // and so does not depend on initialization order between files.
    static CharacterInput::CursorHandler handler;
    return handler;
}
}  // namespace

void CharacterInput::SetCursorHandler(CursorHandler handler) { Handler() = std::move(handler); }

void CharacterInput::RequestCursor(bool show) {
    if (const CursorHandler& handler = Handler()) {
        handler(show);
        return;
    }
    engine::Cursor::SetVisible(show);
    engine::Cursor::SetLockMode(show ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
}

}  // namespace character
