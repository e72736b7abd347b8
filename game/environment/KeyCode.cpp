/*
 * Each query checks IsNone first, so a number outside the engine's key range never reaches the
 * keyboard lookup.
 */
#include "game/environment/KeyCode.h"

#include "engine/input/InputDevices.h"

namespace game {

bool KeyCode::Held() const { return !IsNone() && engine::InputDevices::GetKey(Key()); }
bool KeyCode::Pressed() const { return !IsNone() && engine::InputDevices::GetKeyDown(Key()); }
bool KeyCode::Released() const { return !IsNone() && engine::InputDevices::GetKeyUp(Key()); }

}  // namespace game
