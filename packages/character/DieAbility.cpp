/*
 * Keeps the details of a death for others to read and mirrors the ability's active state in one
 * animation flag, true from start to stop.
 */
#include "packages/character/DieAbility.h"

#include "engine/content/Reflection.h"
#include "packages/character/AnimationParameters.h"
#include "packages/character/CharacterLocomotion.h"

namespace character {

void DieAbility::Reflect(engine::TypeBuilder<DieAbility>& t) { t.Inherit<Ability>().Field("deadParameter", &DieAbility::deadParameter); }

DieAbility::DieAbility() {
    canRunWithOthers = true;
    // HandleDeath marks the character dead before starting this ability, and TryStartAbility
    // refuses a dead character any ability without this flag.
    staysActiveOnDeath = true;
}

void DieAbility::SetDeath(const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker) {
    _position = position;
    _force = force;
    _attacker.Reset(attacker);
}

void DieAbility::SetAnimation(bool dead) {
    if (deadParameter.empty()) return;
    if (CharacterLocomotion* locomotion = Locomotion())
        if (AnimationParameters* animation = locomotion->Animation()) animation->SetBool(deadParameter, dead);
}

void DieAbility::OnAbilityStarted() { SetAnimation(true); }

void DieAbility::OnAbilityStopped() { SetAnimation(false); }

}  // namespace character
