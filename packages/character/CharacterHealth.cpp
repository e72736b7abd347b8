/*
 * Changes health and raises the matching notifications, with the cause first and the resulting
 * value last. Damage and ImmediateDeath both end in Die, which latches _deathReported; Respawn
 * clears _dead but not that latch. Listeners may destroy the component, so methods hold a Ref to
 * themselves and test it before touching members after a callback.
 */
#include "packages/character/CharacterHealth.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/scene/Transform.h"
#include "packages/character/CharacterEvents.h"
#include "packages/character/CharacterLocomotion.h"

namespace character {

void CharacterHealth::Reflect(engine::TypeBuilder<CharacterHealth>& t) {
    t.Field("health", &CharacterHealth::health)
        .Field("maxHealth", &CharacterHealth::maxHealth)
        .Field("invincible", &CharacterHealth::invincible)
        .Method("Kill", &CharacterHealth::Kill)
        .Method("Respawn", &CharacterHealth::Respawn)
        .Method("Damage", &CharacterHealth::DamageBy)
        .Method("SetInvincible", &CharacterHealth::SetInvincible);
}

void CharacterHealth::OnWake() {
    // The maximum is repaired first, because health falls back on it and std::clamp needs an upper
    // bound not below 0. NaN would pass through the clamp, hence the separate finite checks.
    if (!std::isfinite(maxHealth) || maxHealth <= 0.0f) maxHealth = 1.0f;
    if (!std::isfinite(health)) health = maxHealth;
    health = std::clamp(health, 0.0f, maxHealth);
}

bool CharacterHealth::Damage(float amount, const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker) {
    if (_dead || invincible || !std::isfinite(amount) || amount <= 0.0f) return false;
    // Caps the loss at what is left: 50 damage on 30 health takes 30, while onDamage still reports
    // 50. A character that starts at 0 takes 0 but goes on to die, as no death has been reported
    // yet.
    const float taken = std::min(amount, health);
    if (taken <= 0.0f && _deathReported) return false;  // a respawned character already at 0
    const float before = health;
    health -= taken;
    engine::Ref<CharacterHealth> self(this);
    onDamage.Raise(amount, position, force, attacker);
    if (!self) return true;
    // Tested after onDamage, so a listener that heals the character above 0 prevents the death.
    if (health <= 0.0f) {
        health = 0.0f;
        if (!_deathReported) Die(position, force, attacker);
    }
    if (self) ReportChange(before);
    return true;
}

void CharacterHealth::ImmediateDeath(const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker) {
    if (_dead || _deathReported) return;
    // Remembered because Die runs all death callbacks before the change is reported: from 80
    // health, listeners of onHealthChanged hear 0 last.
    const float before = health;
    health = 0.0f;
    engine::Ref<CharacterHealth> self(this);
    Die(position, force, attacker);
    if (self) ReportChange(before);
}

bool CharacterHealth::Heal(float amount) {
    if (_dead || !std::isfinite(amount) || amount <= 0.0f || health >= maxHealth) return false;
    const float before = health;
    health = std::min(maxHealth, health + amount);
    engine::Ref<CharacterHealth> self(this);
    // Reports the health really gained: healing 25 at 90 of 100 raises 10.
    onHeal.Raise(health - before);
    if (self) ReportChange(before);
    return true;
}

void CharacterHealth::Respawn() {
    const float before = health;
    health = maxHealth;
    const bool wasDead = _dead;
    // Cleared before the callbacks, so they find the character alive and at full health. A
    // character that was not dead is only refilled, without respawn events.
    _dead = false;
    engine::Ref<CharacterHealth> self(this);
    if (wasDead) {
        if (auto* locomotion = Object().GetComponentInParent<CharacterLocomotion>()) locomotion->HandleRespawn();
        if (auto* events = CharacterEvents::Find(Object())) events->Execute(CharacterEvents::ON_RESPAWN);
        if (self) onRespawn.Raise();
    }
    if (self) ReportChange(before);
}

void CharacterHealth::ReportChange(float before) {
    // Compares with the value before the whole operation, so respawning at full health raises
    // nothing.
    if (health != before) onHealthChanged.Raise(health, maxHealth);
}

void CharacterHealth::Die(const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker) {
    if (_deathReported) return;
    // Both flags are set before any callback, so a listener that deals damage or asks for another
    // death is turned away instead of re-entering.
    _deathReported = true;
    _dead = true;
    health = 0.0f;
    // Keep what the listeners may destroy from under us.
    engine::Ref<CharacterHealth> self(this);
    if (auto* locomotion = Object().GetComponentInParent<CharacterLocomotion>()) locomotion->HandleDeath(position, force, attacker);
    if (!self) return;
    if (auto* events = CharacterEvents::Find(Object())) events->Execute(CharacterEvents::ON_DEATH, position, force, attacker);
    if (!self) return;
    onDeath.Raise(position, force, attacker);
}

}  // namespace character
