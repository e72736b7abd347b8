/*
 * Pushes the town-wide settings down to the listed buildings by polling. The setters only store a
 * value, so a changed decoration setting reaches the buildings at the next OnFrame. The player's
 * body, place and floor are merely kept here for others to read and write.
 */
#include "game/environment/TownManager.h"

#include "engine/physics/Collider.h"
#include "game/environment/BuildingControl.h"
#include "game/environment/KeyCodeField.h"

namespace game {

void TownManager::Building::Reflect(engine::RecordBuilder<TownManager::Building>& r) {
    r.Name("Building")
        .Field("Name", &TownManager::Building::Name)
        .Field("BuildingTarget", &TownManager::Building::BuildingTarget)
        .Field("CheapDecoration", &TownManager::Building::CheapDecoration);
}

void TownManager::Reflect(engine::TypeBuilder<TownManager>& t) {
    t.Field("EnableTownControl", &TownManager::_enableTownControl)
        .Field("CheapDecoration", &TownManager::_cheapDecoration)
        .Field("OverrideLocalSett", &TownManager::_overrideLocalSett)
        .Field("Buildings", &TownManager::_buildings)
        .Field("PlayerLocation", &TownManager::_playerLocation)
        .Field("PlayerCollider", &TownManager::_playerCollider)
        .Field("ActualFloor", &TownManager::_actualFloor)
        .Field("FPSMode", &TownManager::_fpsMode)
        .Field("DoorKeyCode", &TownManager::_doorKeyCode);
}

engine::Collider* TownManager::PlayerCollider() const { return _playerCollider.Get(); }
void TownManager::SetPlayerCollider(engine::Collider* body) { _playerCollider.Reset(body); }

void TownManager::OnFirstFrame() {
    // Tested only once. If the switch goes off after this, the manager keeps running and OnFrame
    // disables the buildings.
    if (!_enableTownControl) SetEnabled(false);
}

void TownManager::OnFrame() {
    for (Building& record : _buildings) {
        BuildingControl* building = record.BuildingTarget.Get();
        // An entry without a building is skipped and keeps its typed name.
        if (!building) continue;
        if (record.Name != building->BuildingName()) record.Name = building->BuildingName();
        building->SetTownManager(this);
        // With the override on, a town-wide true beats an entry's false; the entry itself is not
        // changed, so it counts again once the override is off.
        building->SetCheapDecoration(_overrideLocalSett ? _cheapDecoration : record.CheapDecoration);
        building->SetEnabled(_enableTownControl);
    }
}

}  // namespace game
