#pragma once
// A defeated robot's cured look: after its delay, the robot's body renderer takes the cured
// material (the swap shows on that renderer only; the material asset itself is shared).
#include <memory>

#include "engine/core/EngineObject.h"
#include "game/gameplay/OnDeathAbility.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class Cure : public OnDeathAbility {
public:
    static void Reflect(engine::TypeBuilder<Cure>& t);

    // Sets the renderer's material; nothing without a renderer or a material.
    void CureRobot(bool flag, const engine::Vector3& force, const engine::Vector3& position);

protected:
    void RunStep(bool flag, const engine::Vector3& force, const engine::Vector3& position) override { CureRobot(flag, force, position); }

private:
    engine::Ref<engine::MeshRenderer> _rendererToChange;
    std::shared_ptr<engine::Material> _materialToChange;
};

}  // namespace game
