/*
 * Reacts to each device change by running OnControllerChange, which switches the layouts off and
 * then switches on the one ChosenLayout picks through the DeviceEntry helpers. The behaviour
 * stores no device of its own: every pass asks the input manager afresh, so repeating a pass gives
 * the same result. All it remembers is whether it has subscribed to the layout notification.
 */
#include "game/input/ControllerLayoutDisplaySwitcher.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/input/DeviceEntry.h"
#include "game/input/InputManager.h"

namespace game {

void ControllerLayoutDisplaySwitcher::Reflect(engine::TypeBuilder<ControllerLayoutDisplaySwitcher>& t) {
    t.Field("_ps4ControllerLayout", &ControllerLayoutDisplaySwitcher::_ps4ControllerLayout)
        .Field("_xboxControllerLayout", &ControllerLayoutDisplaySwitcher::_xboxControllerLayout)
        .Field("_keyboardControllerLayout", &ControllerLayoutDisplaySwitcher::_keyboardControllerLayout)
        .Field("_touchControllerLayout", &ControllerLayoutDisplaySwitcher::_touchControllerLayout)
        .Method("Initialize", &ControllerLayoutDisplaySwitcher::Initialize)
        .Method("OnControllerChange", &ControllerLayoutDisplaySwitcher::OnControllerChange)
        .Method("UpdateIconImage", &ControllerLayoutDisplaySwitcher::UpdateIconImage)
        .Method("DisableAllLayouts", &ControllerLayoutDisplaySwitcher::DisableAllLayouts);
}

void ControllerLayoutDisplaySwitcher::Initialize() {
    // Waking, enabling and every layout pass come through here; the flag lets only the first of
    // them add the listener.
    if (_initialized) return;
    InputManager::UiLayoutChange().AddListener(this, &ControllerLayoutDisplaySwitcher::OnControllerChange);
    _initialized = true;
}

void ControllerLayoutDisplaySwitcher::OnWake() { Initialize(); }

void ControllerLayoutDisplaySwitcher::OnEnabled() {
    Initialize();
    OnControllerChange();
}

void ControllerLayoutDisplaySwitcher::OnDestroyed() {
    // The notification is static and outlives this object, so the listener has to be taken off
    // here.
    InputManager::UiLayoutChange().RemoveListener(this, &ControllerLayoutDisplaySwitcher::OnControllerChange);
}

void ControllerLayoutDisplaySwitcher::UpdateIconImage() { OnControllerChange(); }

// By the layouts' own flags rather than whether they show: a layout under a hidden parent still
// has its flag on, and left on it would show beside the chosen one when the parent comes back.
void ControllerLayoutDisplaySwitcher::DisableAllLayouts() {
    for (const engine::Ref<engine::SceneObject>* layout :
         {&_keyboardControllerLayout, &_ps4ControllerLayout, &_xboxControllerLayout, &_touchControllerLayout}) {
        // An empty reference is skipped, so a designer may leave a layout out.
        if (engine::SceneObject* o = layout->Get(); o && o->ActiveSelf()) o->SetActive(false);
    }
}

engine::SceneObject* ControllerLayoutDisplaySwitcher::ChosenLayout() const {
    switch (CurrentDeviceEntry()) {
        case DeviceEntry::PS4: return _ps4ControllerLayout.Get();
        case DeviceEntry::Xbox: return _xboxControllerLayout.Get();
        case DeviceEntry::Keyboard: break;
    }
    // Reached only for the keyboard entry, so a pad's layout wins over touch. Without a touch
    // layout, or when touch does not apply, the keyboard layout is the answer.
    if (engine::SceneObject* touch = _touchControllerLayout.Get(); touch && TouchEntryApplies()) return touch;
    return _keyboardControllerLayout.Get();
}

void ControllerLayoutDisplaySwitcher::OnControllerChange() {
    Initialize();
    DisableAllLayouts();
    // Switching on must come last: if two fields name the same object, it goes off and then on
    // again, where the reverse order would leave it off. When the chosen reference is empty, no
    // layout shows.
    if (engine::SceneObject* chosen = ChosenLayout(); chosen && !chosen->ActiveSelf()) chosen->SetActive(true);
}

}  // namespace game
