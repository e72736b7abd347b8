/*
 * Raises the click event of the button on its own object when the configured action goes down;
 * OnWake looks the button up once, OnFrame polls the input.
 */
#include "game/input/UIInputListener.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/input/InputManager.h"

namespace game {

void UIInputListener::Reflect(engine::TypeBuilder<UIInputListener>& t) { t.Field("_inputButton", &UIInputListener::_inputButton); }

void UIInputListener::OnWake() { _button.Reset(Object().GetComponent<engine::Button>()); }

void UIInputListener::OnFrame() {
    engine::Button* button = _button.Get();
    // Zero is a usable action, so only negative values are skipped.
    if (button && _inputButton >= 0 && InputManager::Input().GetButtonDown(_inputButton)) button->onClick.Raise();
}

}  // namespace game
