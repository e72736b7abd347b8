#pragma once
// The trigger volume at a level's end. In the headquarters it leads straight to the hub; in
// any other scene it completes the level, as curing every enemy does. Removed when it wakes if
// the game manager's end volumes are switched off.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

class LevelEndVolume : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LevelEndVolume>& t);
    void OnBodyEnter(engine::Collider& other) override;

protected:
    void OnWake() override;

private:
    // Makes the volume visible while the scene is edited; never shown in play.
    engine::Ref<engine::MeshRenderer> _tempMeshRenderer;
};

}  // namespace game
