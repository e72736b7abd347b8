#pragma once
// A trigger volume on a building's stairs or in its lift: it tells the building (and the town
// manager) which floor the player is on.
//
// Any body that enters moves the manager's PlayerLocation to this building; only the player's
// body (the manager's PlayerCollider) changes the floor: to FloorLevel moved by FloorMovement
// (one up, stay, one down) when Dynamic, else to TargetFloor. The manager's floor then follows
// the building's. Each entry writes its steps to the log for the level designers.
//
// The volume's mesh shows only while editing: the trigger switches its own renderer off.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

class BuildingControl;
class TownManager;

class BuildingTrigger : public engine::Behaviour {
public:
    enum class Direction { RiseUpFloor = 0, StayOnFloor = 1, DownFloor = 2 };

    static void Reflect(engine::TypeBuilder<BuildingTrigger>& t);

    void OnBodyEnter(engine::Collider& other) override;

protected:
    void OnFirstFrame() override;

private:
    TownManager* Manager();

    engine::Ref<BuildingControl> _building;
    int _floorLevel = 0;
    int _targetFloor = 0;
    bool _dynamic = true;
    Direction _floorMovement = Direction::RiseUpFloor;
    engine::Ref<TownManager> _townManagerScript;
    engine::Ref<engine::Collider> _activator;
};

}  // namespace game
