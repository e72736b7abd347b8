#pragma once
// The character's death as an ability: started by the locomotion when the character dies, so
// animation and game code can follow it like any other ability, and stopped by a respawn.
// While it is active the character does not walk, jump or turn.
#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "packages/character/Ability.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class DieAbility : public Ability {
public:
    static void Reflect(engine::TypeBuilder<DieAbility>& t);

    DieAbility();

    // Animation parameter set while the ability is active; empty for none.
    std::string deadParameter = "Dead";

    const engine::Vector3& DeathPosition() const { return _position; }
    const engine::Vector3& DeathForce() const { return _force; }
    engine::SceneObject* Attacker() const { return _attacker.Get(); }

    // Only the death starts it.
    bool CanStartAbility() const override { return _starting; }

protected:
    void OnAbilityStarted() override;
    void OnAbilityStopped() override;

private:
    friend class CharacterLocomotion;
    void SetDeath(const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker);
    void SetAnimation(bool dead);

    engine::Vector3 _position{};
    engine::Vector3 _force{};
    engine::Ref<engine::SceneObject> _attacker;
    bool _starting = false;
};

}  // namespace character
