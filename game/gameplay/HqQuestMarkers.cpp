/*
 * Swaps two scene objects when HqQuestAccepted is raised: one goes off, the other on. The same
 * swap is reflected as a method, so it can also be called by name, and running it twice gives the
 * same result.
 */
#include "game/gameplay/HqQuestMarkers.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/core/EventManager.h"

namespace game {

void HqQuestMarkers::Reflect(engine::TypeBuilder<HqQuestMarkers>& t) {
    t.Field("_characterPOI", &HqQuestMarkers::_characterPOI)
        .Field("_bikePOI", &HqQuestMarkers::_bikePOI)
        .Method("SwitchToBikePoi", &HqQuestMarkers::SwitchToBikePoi);
}

void HqQuestMarkers::OnWake() {
    EventManager::StartListening(Events::HqQuestAccepted, this, &HqQuestMarkers::SwitchToBikePoi);
    _listening = true;
}

void HqQuestMarkers::OnDestroyed() {
    // _listening keeps an object destroyed before it woke from removing a listener it never added.
    if (_listening) EventManager::StopListening(Events::HqQuestAccepted, this, &HqQuestMarkers::SwitchToBikePoi);
    _listening = false;
}

void HqQuestMarkers::SwitchToBikePoi() {
    if (engine::SceneObject* character = _characterPOI.Get()) character->SetActive(false);
    if (engine::SceneObject* bike = _bikePOI.Get()) bike->SetActive(true);
}

}  // namespace game
