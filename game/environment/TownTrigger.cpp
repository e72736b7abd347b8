/*
 * Keeps one presence flag and one key for the props derived from it. The enter callback compares
 * the arriving body with the manager's player body, and the exit callback clears the flag and logs
 * the subclass's text. Subclasses fetch the key through RefreshKey.
 */
#include "game/environment/TownTrigger.h"

#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/environment/KeyCodeField.h"
#include "game/environment/TownManager.h"

namespace game {

void TownTrigger::Reflect(engine::TypeBuilder<TownTrigger>& t) {
    t.Field("ManagerScript", &TownTrigger::ManagerScript)
        .Field("UnlockKey", &TownTrigger::UnlockKey)
        .Field("_activator", &TownTrigger::_activator)
        .Field("_iscolliding", &TownTrigger::_iscolliding);
}

void TownTrigger::OnFirstFrame() {
    if (engine::MeshRenderer* mesh = Object().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
}

void TownTrigger::OnBodyEnter(engine::Collider& other) {
    TownManager* manager = ManagerScript.Get();
    // Asked anew at each entry, so a replaced player body is recognised. Without a manager this is
    // null, which matches no body.
    _activator.Reset(manager ? manager->PlayerCollider() : nullptr);
    if (&other == _activator.Get()) _iscolliding = true;
}

void TownTrigger::OnBodyExit(engine::Collider& other) {
    _iscolliding = false;
    engine::Log::Info(other.Object().Name() + std::string(ExitText()), Object().Name());
}

// Without a manager the key stored last is returned unchanged.
KeyCode TownTrigger::RefreshKey() {
    if (TownManager* manager = ManagerScript.Get()) UnlockKey = manager->DoorKeyCode();
    return UnlockKey;
}

}  // namespace game
