/*
 * Maps the current device to a sprite and puts it on the image of the same object. Enabling and
 * layout changes both pass through Initialize, which finds the image and subscribes once, before
 * SetControllerIcon applies the choice. All of this lasts only briefly, as waking already
 * schedules the object's destruction.
 */
#include "game/input/ControllerIconSwitcher.h"

#include "engine/content/Reflection.h"
#include "engine/content/Texture.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/input/DeviceEntry.h"
#include "game/input/InputManager.h"

namespace game {

void ControllerIconSwitcher::Reflect(engine::TypeBuilder<ControllerIconSwitcher>& t) {
    t.Field("_ps4ControllerSprite", &ControllerIconSwitcher::_ps4ControllerSprite)
        .Field("_xboxControllerSprite", &ControllerIconSwitcher::_xboxControllerSprite)
        .Field("_keyboardControllerSprite", &ControllerIconSwitcher::_keyboardControllerSprite)
        .Method("Initialize", &ControllerIconSwitcher::Initialize)
        .Method("OnControllerChange", &ControllerIconSwitcher::OnControllerChange)
        .Method("SetControllerIcon", &ControllerIconSwitcher::SetControllerIcon);
}

// The destruction is deferred, so OnEnabled still runs on this object afterwards.
void ControllerIconSwitcher::OnWake() { engine::Destroy(&Object()); }

void ControllerIconSwitcher::OnEnabled() {
    Initialize();
    OnControllerChange();
}

void ControllerIconSwitcher::OnDestroyed() {
    InputManager::UiLayoutChange().RemoveListener(this, &ControllerIconSwitcher::OnControllerChange);
}

void ControllerIconSwitcher::Initialize() {
    // Several paths lead here; without the guard, enabling the component again would subscribe it
    // a second time.
    if (_initialized) return;
    _controllerIconimage.Reset(Object().GetComponent<engine::Image>());
    InputManager::UiLayoutChange().AddListener(this, &ControllerIconSwitcher::OnControllerChange);
    _initialized = true;
}

void ControllerIconSwitcher::OnControllerChange() {
    // The method can also be called from outside before the first enabling, when the image handle
    // would still be empty.
    Initialize();
    SetControllerIcon();
}

void ControllerIconSwitcher::SetControllerIcon() {
    engine::Image* image = _controllerIconimage.Get();
    if (!image) return;
    // A pointer to the member avoids copying the shared pointer. It starts at the keyboard sprite,
    // so the keyboard case below has nothing to assign.
    const std::shared_ptr<engine::Texture>* sprite = &_keyboardControllerSprite;
    switch (CurrentDeviceEntry()) {
        case DeviceEntry::PS4: sprite = &_ps4ControllerSprite; break;
        case DeviceEntry::Xbox: sprite = &_xboxControllerSprite; break;
        case DeviceEntry::Keyboard: break;
    }
    if (*sprite) {
        image->sprite = *sprite;
    } else {
        // Zero alpha hides the image, while its previous sprite stays assigned.
        image->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    }
}

}  // namespace game
