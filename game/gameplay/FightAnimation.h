#pragma once
// A fighter's model shows the fight: each shot of its weapon pulls the animator's shoot trigger,
// each hit it takes the hurt trigger. Where the animator has an aiming flag (a robot raises its
// gun before it fires), the flag goes up with a shot and down once _aimSeconds pass without one,
// so a robot fighting holds its aim between shots. Parameters the animator does not declare are
// left alone, so a model without those clips carries on as it was.
//
//   {"type": "FightAnimation", "_weapon": "Robot/Gun", "_shootTrigger": "Shoot", "_hurtTrigger": "Hit", "_aimingBool": "Aiming"}
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
}  // namespace engine
namespace character {
class CharacterHealth;
class HitscanWeapon;
}  // namespace character

namespace game {

class FightAnimation : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<FightAnimation>& t);

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnFire(engine::Vector3 from, engine::Vector3 to, character::CharacterHealth* target);
    void OnDamage(float amount, engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);
    void Pull(const std::string& trigger);

    engine::Ref<character::HitscanWeapon> _weapon;
    std::string _shootTrigger = "Shoot";
    std::string _hurtTrigger = "Hurt";
    std::string _aimingBool;
    float _aimSeconds = 1.5f;

    engine::Ref<character::CharacterHealth> _health;
    engine::Ref<engine::Animator> _animator;
    bool _aiming = false;
    double _lastShot = 0.0;
};

}  // namespace game
