/*
 * Handles a body entering a floor volume. It finds the building and its manager, records the
 * building as the player's location, changes the building's floor if the body is the player's
 * collider, and finally copies that floor to the manager. If the building or the manager is
 * missing, the entry is ignored entirely.
 */
#include "game/environment/BuildingTrigger.h"

#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/environment/BuildingControl.h"
#include "game/environment/EnvironmentText.h"
#include "game/environment/TownManager.h"

namespace game {

void BuildingTrigger::Reflect(engine::TypeBuilder<BuildingTrigger>& t) {
    engine::RegisterEnum<Direction>(
        {{"RiseUpFloor", Direction::RiseUpFloor}, {"StayOnFloor", Direction::StayOnFloor}, {"DownFloor", Direction::DownFloor}});
    t.Field("Building", &BuildingTrigger::_building)
        .Field("FloorLevel", &BuildingTrigger::_floorLevel)
        .Field("TargetFloor", &BuildingTrigger::_targetFloor)
        .Field("Dynamic", &BuildingTrigger::_dynamic)
        .Field("FloorMovement", &BuildingTrigger::_floorMovement)
        .Field("TownManagerScript", &BuildingTrigger::_townManagerScript)
        .Field("Activator", &BuildingTrigger::_activator);
}

void BuildingTrigger::OnFirstFrame() {
    // The building's manager takes the place of one stored in the scene. An empty result is
    // acceptable here, because Manager() asks again on use.
    if (BuildingControl* building = _building.Get()) _townManagerScript.Reset(building->Manager());
    if (engine::MeshRenderer* mesh = Object().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
}

TownManager* BuildingTrigger::Manager() {
    // A building whose manager the scene left out gets one from the manager's first frame, which
    // may come after ours: ask the building again rather than staying without one.
    if (!_townManagerScript)
        if (BuildingControl* building = _building.Get()) _townManagerScript.Reset(building->Manager());
    return _townManagerScript.Get();
}

void BuildingTrigger::OnBodyEnter(engine::Collider& other) {
    BuildingControl* building = _building.Get();
    TownManager* manager = Manager();
    if (!building || !manager) return;
    const std::string target = std::to_string(_targetFloor);
    const std::string& context = Object().Name();

    // Fetched anew on each entry, so a change of the manager's player collider is picked up. If it
    // is null, no body matches below and the floor stays as it is.
    _activator.Reset(manager->PlayerCollider());
    engine::Log::Info("Collision in course. Object: " + other.Object().Name() + ". Activator for this trigger [" +
                          ComponentText(_activator.Get()) + "] This floor is " + std::to_string(building->ActualFloor()) +
                          "Target floor is " + target,
                      context);
    manager->SetPlayerLocation(building->BuildingName());
    engine::Log::Info("[Fase 1] Target floor is: " + target, context);
    // Compares addresses, so a different collider on the same character does not count as the
    // player.
    if (&other == _activator.Get()) {
        building->SetActualFloor(_floorLevel);
        engine::Log::Info("[Fase 2] Target floor is: " + target, context);
        if (_dynamic) {
            engine::Log::Info("Dynamic mode on", context);
            switch (_floorMovement) {
                // With FloorLevel 2, rising gives 3, going down 1 and staying 2. TargetFloor only
                // appears in the log in this mode.
                case Direction::RiseUpFloor: building->SetActualFloor(_floorLevel + 1); break;
                case Direction::DownFloor: building->SetActualFloor(_floorLevel - 1); break;
                case Direction::StayOnFloor: building->SetActualFloor(_floorLevel); break;
            }
        } else {
            engine::Log::Info("[Fase 1] Target floor is: " + target, context);
            // Overwrites the FloorLevel set a few steps above, so outside dynamic mode TargetFloor
            // alone decides the result.
            building->SetActualFloor(_targetFloor);
        }
    }
    // Runs for other bodies too: the manager then receives the building's unchanged floor, which
    // keeps its floor in step with the location set above.
    manager->SetActualFloor(building->ActualFloor());
    engine::Log::Info("Script finished. Building script Floor now is " + std::to_string(building->ActualFloor()), context);
}

}  // namespace game
