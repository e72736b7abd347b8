#pragma once
// Ways out of a scene and out of a life: the hub's portals, a level's end volume, kill volumes.
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

class LevelPortal : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LevelPortal>& t);

    int LevelNumber() const { return _levelNumber; }
    void ActivatePortal();
    void DeactivatePortal();
    bool IsOpen() const;

    engine::Ref<engine::SceneObject> _portalGo;
    engine::Ref<engine::Collider> _portalCollider;
    int _levelNumber = 0;
    float _fadeTime = 4.0f;

    void OnBodyEnter(engine::Collider& other) override;

private:
    void OnFadeComplete();
    bool _entered = false;  // one fade and one load per visit, however often the body re-enters
};

class PortalsManager : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PortalsManager>& t);
    const std::vector<engine::Ref<LevelPortal>>& Portals() const { return _portals; }

protected:
    void OnWake() override;

private:
    std::vector<engine::Ref<LevelPortal>> _portals;
};

class LevelEndVolume : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LevelEndVolume>& t);
    engine::Ref<engine::MeshRenderer> _tempMeshRenderer;
    void OnBodyEnter(engine::Collider& other) override;

protected:
    void OnWake() override;
};

class PlayerKillVolume : public engine::Behaviour {
public:
    void OnBodyEnter(engine::Collider& other) override;
};

}  // namespace game
