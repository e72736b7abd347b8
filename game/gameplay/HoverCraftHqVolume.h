#pragma once
// The hovercraft's boarding volume in the headquarters: boarding loads the hub. The volume's
// collider starts disabled in the scene, so the craft cannot be boarded before the quest is
// accepted; HqQuestAccepted enables it.
//
// Boarding asks for the hub once: a second body, or the same one leaving and entering again while
// the hub loads, does not ask again.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

class HoverCraftHqVolume : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<HoverCraftHqVolume>& t);

    void EnableCollider();
    void OnBodyEnter(engine::Collider& other) override;

    bool Boarded() const { return _boarded; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::MeshRenderer> _tempMeshRenderer;  // shown while the scene is edited only
    engine::Ref<engine::Collider> _collider;              // the boarding trigger, off at the start
    bool _listening = false;
    bool _boarded = false;
};

}  // namespace game
