/*
 * Passes the weapon's shots and the health's damage on to the animator. A shot stamps the time,
 * raises the aiming flag if it is down and pulls the shoot trigger; the frame hook runs while the
 * flag is up and lowers it after a quiet spell. _aiming mirrors the flag, so it is set once per
 * spell and not with each shot.
 */
#include "game/gameplay/FightAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/HitscanWeapon.h"

namespace game {

void FightAnimation::Reflect(engine::TypeBuilder<FightAnimation>& t) {
    t.Field("_weapon", &FightAnimation::_weapon).Field("_shootTrigger", &FightAnimation::_shootTrigger).Field("_hurtTrigger", &FightAnimation::_hurtTrigger)
        .Field("_aimingBool", &FightAnimation::_aimingBool)
        .Field("_aimSeconds", &FightAnimation::_aimSeconds);
}

void FightAnimation::OnWake() {
    _animator.Reset(Object().GetComponentInChildren<engine::Animator>(true));
    // The weapon comes from content and the health from this object; either may be absent and the
    // other still drives the animator.
    if (character::HitscanWeapon* weapon = _weapon.Get()) weapon->onFire.AddListener(this, &FightAnimation::OnFire);
    _health.Reset(Object().GetComponent<character::CharacterHealth>());
    if (character::CharacterHealth* health = _health.Get()) health->onDamage.AddListener(this, &FightAnimation::OnDamage);
}

void FightAnimation::OnDestroyed() {
    if (character::HitscanWeapon* weapon = _weapon.Get()) weapon->onFire.RemoveListener(this, &FightAnimation::OnFire);
    if (character::CharacterHealth* health = _health.Get()) health->onDamage.RemoveListener(this, &FightAnimation::OnDamage);
}

void FightAnimation::OnFire(engine::Vector3, engine::Vector3, character::CharacterHealth*) {
    // Stamped before any check, so each shot pushes back the moment the aim is lowered.
    _lastShot = engine::Time::GameTime();
    engine::Animator* animator = _animator.Get();
    // _aiming turns true only past these checks, which is why OnFrame can lower the flag without
    // asking for the parameter again.
    if (!_aiming && animator && !_aimingBool.empty() && animator->HasParameter(_aimingBool)) {
        animator->SetBool(_aimingBool, true);
        _aiming = true;
        ResumeFrameHook();
    }
    Pull(_shootTrigger);
}

void FightAnimation::OnFrame() {
    if (!_aiming) {
        PauseFrameHook();  // until the next shot: a crowd of robots at peace costs no visits
        return;
    }
    // With 1.5 seconds, shots at 10.0 and 11.0 keep the aim up until 12.5. The frame after that
    // finds _aiming false and pauses the hook.
    if (engine::Time::GameTime() - _lastShot < _aimSeconds) return;
    _aiming = false;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(_aimingBool, false);
}

void FightAnimation::OnDamage(float, engine::Vector3, engine::Vector3, engine::SceneObject*) {
    const character::CharacterHealth* health = _health.Get();
    if (health && health->Value() <= 0.0f) return;  // the last hit plays the fall, not a flinch
    Pull(_hurtTrigger);
}

// An empty trigger name in content switches that reaction off.
void FightAnimation::Pull(const std::string& trigger) {
    engine::Animator* animator = _animator.Get();
    if (!animator || trigger.empty() || !animator->HasParameter(trigger)) return;
    animator->SetTrigger(trigger);
}

}  // namespace game
