#pragma once
// On each robot enemy, beside its health: shows the robot's target marker once only a few
// enemies are left, and hides it for good when the robot dies.
//
// The robot listens for its own death when it wakes, before the quest manager counts the scene,
// so a dying robot hides its marker and marks itself disabled before the cure is counted and the
// markers of the robots still standing are shown.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace character {
class CharacterHealth;
}

namespace game {

class Robot : public engine::Behaviour {
public:
    // Markers show once this many enemies or fewer are still uncured.
    static constexpr int MARKER_THRESHOLD = 4;
    static void Reflect(engine::TypeBuilder<Robot>& t);

    void EnableTarget();
    void DisableTarget();
    bool IsRobotDisabled() const { return _robotDisabled; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    void OnEnemyCured(int remaining);
    void OnDeath(engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);

    engine::Ref<engine::SceneObject> _target;
    engine::Ref<character::CharacterHealth> _characterHealth;
    bool _robotDisabled = false;
};

}  // namespace game
