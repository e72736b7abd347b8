#pragma once
// One walkable building of the town kit: its floors, and which of them are shown.
//
// While the player is in this building (the manager's PlayerLocation equals BuildingName), the
// floors above the player's are hidden so that the player, and a camera from above, can see in:
// a floor's geometry is shown exactly when ActualFloor >= its number, its ceiling shadow when
// ActualFloor <= its number. In first-person mode every floor stays shown. When the player goes
// elsewhere the geometry keeps its last state.
//
// With CheapDecoration only the player's own floor keeps its decoration (and floors marked
// AllFloors); a building the player is not in shows none, which saves drawing it.
//
// ActualFloor starts at the number of floors, above every floor numbered from 0 or 1, so a
// building shows everything until the player first steps on one of its floor triggers.
#include <string>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class R>
class RecordBuilder;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class TownManager;

class BuildingControl : public engine::Behaviour {
public:
    struct Target {
        static void Reflect(engine::RecordBuilder<Target>& r);
        std::string FloorName = "New Floor";
        engine::Ref<engine::SceneObject> TargetGo;
        int FloorNum = 0;
        bool AllFloors = false;
        engine::Ref<engine::SceneObject> PropsGroup;
        engine::Ref<engine::SceneObject> CeilingShadow;
    };

    static void Reflect(engine::TypeBuilder<BuildingControl>& t);

    const std::string& BuildingName() const { return _buildingName; }
    TownManager* Manager() const;
    void SetTownManager(TownManager* manager);
    bool CheapDecoration() const { return _cheapDecoration; }
    void SetCheapDecoration(bool on) { _cheapDecoration = on; }
    int ActualFloor() const { return _actualFloor; }
    void SetActualFloor(int floor) { _actualFloor = floor; }
    const std::vector<Target>& Floors() const { return _floors; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    std::string _buildingName;
    bool _cheapDecoration = false;
    engine::Ref<TownManager> _townManagerScript;
    int _actualFloor = 0;
    std::vector<Target> _floors;
};

}  // namespace game
