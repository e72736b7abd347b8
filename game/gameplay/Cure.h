#pragma once
// A defeated robot's cured look: after its delay, the robot's body takes the cured material:
// the renderer on the named object and every renderer below it, which is where a model's nodes
// put theirs (the swap shows on those renderers only; the material asset itself is shared).
#include <memory>

#include "engine/core/EngineObject.h"
#include "game/gameplay/OnDeathAbility.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

namespace game {

class Cure : public OnDeathAbility {
public:
    static void Reflect(engine::TypeBuilder<Cure>& t);

    // Sets the renderers' material; nothing without a body or a material.
    void CureRobot(bool flag, const engine::Vector3& force, const engine::Vector3& position);

protected:
    void RunStep(bool flag, const engine::Vector3& force, const engine::Vector3& position) override { CureRobot(flag, force, position); }

private:
    engine::Ref<engine::SceneObject> _rendererToChange;
    std::shared_ptr<engine::Material> _materialToChange;
};

}  // namespace game
