/*
 * Compares the manager's player location with this building's name each frame and shows or hides
 * the floor objects to match. The current floor is pushed in through SetActualFloor and only read
 * by the frame step, so a change becomes visible at the next OnFrame. Without a manager the frame
 * step does nothing; SetTownManager can supply one later.
 */
#include "game/environment/BuildingControl.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/environment/TownManager.h"

namespace game {

void BuildingControl::Target::Reflect(engine::RecordBuilder<BuildingControl::Target>& r) {
    r.Name("Floor target")
        .Field("FloorName", &BuildingControl::Target::FloorName)
        .Field("TargetGo", &BuildingControl::Target::TargetGo)
        .Field("FloorNum", &BuildingControl::Target::FloorNum)
        .Field("AllFloors", &BuildingControl::Target::AllFloors)
        .Field("PropsGroup", &BuildingControl::Target::PropsGroup)
        .Field("CeilingShadow", &BuildingControl::Target::CeilingShadow);
}
namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void BuildingControl::Reflect(engine::TypeBuilder<BuildingControl>& t) {
    t.Field("BuildingName", &BuildingControl::_buildingName)
        .Field("CheapDecoration", &BuildingControl::_cheapDecoration)
        .Field("TownManagerScript", &BuildingControl::_townManagerScript)
        .Field("ActualFloor", &BuildingControl::_actualFloor)
        .Field("Floors", &BuildingControl::_floors);
}

TownManager* BuildingControl::Manager() const { return _townManagerScript.Get(); }
void BuildingControl::SetTownManager(TownManager* manager) { _townManagerScript.Reset(manager); }

void BuildingControl::OnFirstFrame() {
    // Replaces any value read from the scene. Three floors numbered 0 to 2 give 3, which passes
    // each geometry test and shows no ceiling shadow.
    _actualFloor = static_cast<int>(_floors.size());
    if (TownManager* manager = Manager(); manager && manager->FPSMode())
        for (const Target& floor : _floors) Show(floor.TargetGo, true);
}

void BuildingControl::OnFrame() {
    TownManager* manager = Manager();
    if (!manager) return;
    const bool playerHere = manager->PlayerLocation() == _buildingName;
    if (playerHere) {
        for (const Target& floor : _floors) {
            if (manager->FPSMode()) {
                Show(floor.TargetGo, true);
            } else {
                // On floor 1 of 0 to 2, geometry shows for 0 and 1, ceiling shadows for 1 and 2.
                Show(floor.TargetGo, _actualFloor >= floor.FloorNum);
                Show(floor.CeilingShadow, _actualFloor <= floor.FloorNum);
            }
        }
    }
    // Kept outside the playerHere block so that the decoration is also hidden once the player has
    // left.
    if (_cheapDecoration) {
        for (const Target& floor : _floors) Show(floor.PropsGroup, playerHere && (floor.FloorNum == _actualFloor || floor.AllFloors));
    }
}

}  // namespace game
