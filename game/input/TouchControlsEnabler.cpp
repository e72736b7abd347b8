#include "game/input/TouchControlsEnabler.h"

#include "engine/content/Reflection.h"
#include "game/input/InputManager.h"

namespace game {

void TouchControlsEnabler::Reflect(engine::TypeBuilder<TouchControlsEnabler>& t) {
    t.Field("_touchControlsParent", &TouchControlsEnabler::_touchControlsParent);
}

void TouchControlsEnabler::OnWake() {
    if (engine::SceneObject* controls = _touchControlsParent.Get()) controls->SetActive(InputManager::TouchPlay());
}

}  // namespace game
