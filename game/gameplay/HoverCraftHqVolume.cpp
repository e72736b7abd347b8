/*
 * Waits for the quest event to switch on the boarding collider, then loads the hub through the
 * game manager when a body enters.
 */
#include "game/gameplay/HoverCraftHqVolume.h"

#include "engine/content/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

void HoverCraftHqVolume::Reflect(engine::TypeBuilder<HoverCraftHqVolume>& t) {
    t.Field("_tempMeshRenderer", &HoverCraftHqVolume::_tempMeshRenderer)
        .Field("_collider", &HoverCraftHqVolume::_collider)
        .Method("EnableCollider", &HoverCraftHqVolume::EnableCollider);
}

void HoverCraftHqVolume::OnWake() {
    if (engine::MeshRenderer* r = _tempMeshRenderer.Get()) r->SetEnabled(false);
    EventManager::StartListening(Events::HqQuestAccepted, this, &HoverCraftHqVolume::EnableCollider);
    _listening = true;
}

void HoverCraftHqVolume::OnDestroyed() {
    // The flag pairs this with the subscription in OnWake, so nothing is removed that was not
    // added.
    if (_listening) EventManager::StopListening(Events::HqQuestAccepted, this, &HoverCraftHqVolume::EnableCollider);
    _listening = false;
}

void HoverCraftHqVolume::EnableCollider() {
    // Enabling twice changes nothing, so the event may be raised repeatedly.
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
}

void HoverCraftHqVolume::OnBodyEnter(engine::Collider&) {
    if (_boarded || Object().IsDestroying()) return;
    GameManager* gm = GameManager::Instance();
    // Leaves _boarded false, so a later entry can try again once there is a manager.
    if (!gm) return;
    // Set before the load is requested, so an entry during that call is already turned away.
    _boarded = true;
    gm->LoadHubLevel();
}

}  // namespace game
