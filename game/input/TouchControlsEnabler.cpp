/*
 * Switches the touch controls on or off as TouchEntryApplies decides, at wake and on each layout
 * change, and hands the look pad to characters that have none.
 */
#include "game/input/TouchControlsEnabler.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/input/DeviceEntry.h"
#include "game/input/InputManager.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/TouchLookPad.h"

namespace game {

void TouchControlsEnabler::Reflect(engine::TypeBuilder<TouchControlsEnabler>& t) {
    t.Field("_touchController", &TouchControlsEnabler::_touchController)
        .Field("_touchControlsParent", &TouchControlsEnabler::_touchControlsParent)
        .Method("UpdateControls", &TouchControlsEnabler::UpdateControls);
}

void TouchControlsEnabler::OnWake() {
    // Applied directly because the notification only reports later changes.
    UpdateControls();
    InputManager::UiLayoutChange().AddListener(this, &TouchControlsEnabler::UpdateControls);
}

// The notification is static and outlives this object.
void TouchControlsEnabler::OnDestroyed() { InputManager::UiLayoutChange().RemoveListener(this, &TouchControlsEnabler::UpdateControls); }

void TouchControlsEnabler::UpdateControls() {
    engine::SceneObject* controls = _touchControlsParent.Get();
    if (!controls) return;
    const bool show = TouchEntryApplies();
    controls->SetActive(show);
    if (!show) return;
    if (character::TouchLookPad* pad = controls->GetComponentInChildren<character::TouchLookPad>()) {
        // A character that already has a look pad keeps it, so repeated calls are harmless. Hiding
        // the controls does not take the pad away again.
        for (character::CharacterInput* input : engine::World::Get().FindObjectsOfType<character::CharacterInput>())
            if (!input->lookPad) input->lookPad.Reset(pad);
    }
}

}  // namespace game
