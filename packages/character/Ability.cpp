/*
 * Keeps an ability's active flag and set-up state in step with its locomotion. Start and stop
 * requests go out to the locomotion, and the state changes only when SetUp, MarkStarted or
 * MarkStopped is called back. Waking registers with the nearest locomotion, and destruction
 * withdraws.
 */
#include "packages/character/Ability.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "packages/character/CharacterLocomotion.h"

namespace character {

void Ability::Reflect(engine::TypeBuilder<Ability>& t) {
    t.Field("canRunWithOthers", &Ability::canRunWithOthers)
        .Field("staysActiveOnDeath", &Ability::staysActiveOnDeath)
        .Field("startAutomatically", &Ability::startAutomatically)
        .Method("StartAbility", &Ability::RequestStart)
        .Method("StopAbility", &Ability::RequestStop);
}


bool Ability::StartAbility() {
    CharacterLocomotion* locomotion = Locomotion();
    return locomotion && locomotion->TryStartAbility(this);
}

bool Ability::StopAbility() {
    CharacterLocomotion* locomotion = Locomotion();
    return locomotion && locomotion->TryStopAbility(this);
}

bool Ability::ShouldBlockAbilityStart(const Ability& starting) const { return !canRunWithOthers && !starting.canRunWithOthers; }

bool Ability::ShouldStopActiveAbility(const Ability&) const { return false; }

void Ability::OnWake() {
    _woken = true;
    OnAbilityWake();
    if (auto* locomotion = Object().GetComponentInParent<CharacterLocomotion>()) locomotion->AddAbility(this);
}

// The hook runs last, so a subclass sees the ability already stopped. With no locomotion left to
// ask, the ability marks itself stopped, so OnAbilityStopped and `stopped` still run.
void Ability::OnDisabled() {
    if (_active) {
        if (CharacterLocomotion* locomotion = Locomotion()) {
            locomotion->TryStopAbility(this, true);
        } else {
            MarkStopped();
        }
    }
    OnAbilityDisabled();
}

void Ability::OnDestroyed() {
    OnAbilityDestroyed();
    if (CharacterLocomotion* locomotion = Locomotion()) locomotion->RemoveAbility(this);
}

// A call before waking only records the locomotion; OnSetUp waits for a later call, and _setUp
// keeps it from running twice.
void Ability::SetUp(CharacterLocomotion& locomotion) {
    _locomotion.Reset(&locomotion);
    if (_setUp || !_woken) return;
    _setUp = true;
    OnSetUp();
}

void Ability::MarkStarted() {
    // Set before the hook and listeners run, so they already see IsActive() as true.
    _active = true;
    _startTime = engine::Time::GameTime();
    OnAbilityStarted();
    started.Raise();
}

void Ability::MarkStopped() {
    _active = false;
    OnAbilityStopped();
    stopped.Raise();
}

}  // namespace character
