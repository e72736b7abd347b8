#pragma once
// One portal of the hub: its visible gate and trigger volume, and the level it leads to. A body
// entering the open portal stops player input and fades to black; the level loads when the fade
// is complete.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

class LevelPortal : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LevelPortal>& t);

    int LevelNumber() const { return _levelNumber; }
    void ActivatePortal();
    void DeactivatePortal();
    bool IsOpen() const;

    void OnBodyEnter(engine::Collider& other) override;

private:
    void OnFadeComplete();

    engine::Ref<engine::SceneObject> _portalGo;
    engine::Ref<engine::Collider> _portalCollider;
    int _levelNumber = 0;
    float _fadeTime = 4.0f;
    bool _entered = false;  // one fade and one load per visit, however often the body re-enters
};

}  // namespace game
