/*
 * Keeps a localized text's term in step with the input device. Enabling the component and a layout
 * change both end in ControllerChange, which asks ChosenTerm for the wording and passes it to the
 * localize component, so the choice is made in one place.
 */
#include "game/input/ControllerDependantText.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/input/DeviceEntry.h"
#include "game/input/InputManager.h"
#include "packages/localization/Localize.h"

namespace game {

void ControllerDependantText::Reflect(engine::TypeBuilder<ControllerDependantText>& t) {
    t.Field("text", &ControllerDependantText::text)
        .Field("controllerTerm", &ControllerDependantText::controllerTerm)
        .Field("keyboardTerm", &ControllerDependantText::keyboardTerm)
        .Field("TouchTerm", &ControllerDependantText::TouchTerm)
        .Method("ControllerChange", &ControllerDependantText::ControllerChange);
}

void ControllerDependantText::OnWake() {
    // A component assigned in the scene is kept; only an empty handle falls back to the one on
    // this object.
    if (!text) text.Reset(Object().GetComponent<localization::Localize>());
    InputManager::UiLayoutChange().AddListener(this, &ControllerDependantText::ControllerChange);
}

void ControllerDependantText::OnEnabled() { ControllerChange(); }

void ControllerDependantText::OnDestroyed() {
    InputManager::UiLayoutChange().RemoveListener(this, &ControllerDependantText::ControllerChange);
}

const std::string& ControllerDependantText::ChosenTerm() const {
    // The gamepad is tested first, so a touch term cannot win while a controller is active.
    if (InputManager::CurrentActiveControlModule() == InputManager::LastActiveControlModule::Controller) return controllerTerm;
    // An empty touch term falls through to the keyboard wording, so prompts without one still get
    // a text on touch devices.
    if (!TouchTerm.empty() && TouchEntryApplies()) return TouchTerm;
    return keyboardTerm;
}

void ControllerDependantText::ControllerChange() {
    if (localization::Localize* localize = text.Get()) localize->SetTerm(ChosenTerm());
}

}  // namespace game
