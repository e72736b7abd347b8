#pragma once
// The town kit's one manager per scene: it ties the buildings together and holds what their
// triggers and the doors of the town need to know about the player: the player's body, the
// building the player was last seen entering and the floor there, whether the camera is first
// person (every floor stays visible) and the key that works doors and switches.
//
// Every frame, in list order, it hands each building its name back into the list, itself as
// the building's manager, the decoration setting (the town-wide one when OverrideLocalSett,
// else the building's own entry) and the floor control switch (EnableTownControl). A manager
// whose EnableTownControl is off before its first frame switches itself off and leaves the
// buildings as the scene made them.
#include <string>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "game/environment/KeyCode.h"

namespace engine {
template <class R>
class RecordBuilder;
template <class T>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

class BuildingControl;

class TownManager : public engine::Behaviour {
public:
    struct Building {
        static void Reflect(engine::RecordBuilder<Building>& r);
        std::string Name;
        engine::Ref<BuildingControl> BuildingTarget;
        bool CheapDecoration = false;
    };

    static void Reflect(engine::TypeBuilder<TownManager>& t);

    const std::string& PlayerLocation() const { return _playerLocation; }
    void SetPlayerLocation(const std::string& location) { _playerLocation = location; }
    engine::Collider* PlayerCollider() const;
    void SetPlayerCollider(engine::Collider* body);
    int ActualFloor() const { return _actualFloor; }
    void SetActualFloor(int floor) { _actualFloor = floor; }
    bool FPSMode() const { return _fpsMode; }
    void SetFPSMode(bool on) { _fpsMode = on; }
    KeyCode DoorKeyCode() const { return _doorKeyCode; }
    void SetDoorKeyCode(KeyCode key) { _doorKeyCode = key; }
    bool CheapDecoration() const { return _cheapDecoration; }
    void SetCheapDecoration(bool on) { _cheapDecoration = on; }
    const std::vector<Building>& Buildings() const { return _buildings; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool _enableTownControl = true;
    bool _cheapDecoration = true;
    bool _overrideLocalSett = true;
    std::vector<Building> _buildings;
    std::string _playerLocation;
    engine::Ref<engine::Collider> _playerCollider;
    int _actualFloor = 0;
    bool _fpsMode = false;
    KeyCode _doorKeyCode;
};

}  // namespace game
