#pragma once
// A character's health and its death.
//
// Death is reported at most once in the life of the component: the first lethal damage or
// immediate death reports it, and every later death request is ignored, also after Respawn().
// A respawned character plays on, but lethal damage only brings it down to 0 health (damage is
// still reported) and an immediate death does nothing. Level objectives count deaths and rely
// on this.
//
// On death, in this order: the character's locomotion (on the object or a parent) stops its
// abilities and starts its die ability; the named event "OnDeath" of the character's events is
// executed; then onDeath is raised. So the character itself has settled before others hear.
//
// Invincibility blocks damage only; an immediate death (a kill volume) still kills.
//
// onHealthChanged (value, maximum) follows every change of the value, whatever caused it
// (damage, heal, respawn, death), after the notification of the cause: a health bar listens to
// it alone.
#include "engine/core/Callbacks.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class CharacterHealth : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CharacterHealth>& t);

    // Designer data: the starting value (clamped to maxHealth when the component wakes).
    float health = 100.0f;
    float maxHealth = 100.0f;
    bool invincible = false;

    // amount, hit position, force, attacker (may be null).
    engine::Notification<float, engine::Vector3, engine::Vector3, engine::SceneObject*> onDamage;
    // position, force, attacker (may be null).
    engine::Notification<engine::Vector3, engine::Vector3, engine::SceneObject*> onDeath;
    engine::Notification<float> onHeal;
    engine::Notification<> onRespawn;
    engine::Notification<float, float> onHealthChanged;

    float Value() const { return health; }
    float MaxValue() const { return maxHealth; }
    bool IsAlive() const { return !_dead; }
    // True once a death has been reported; stays true after Respawn().
    bool DeathReported() const { return _deathReported; }
    void SetInvincible(bool value) { invincible = value; }

    // Ignored while dead, while invincible, and for amounts that are not positive numbers.
    // Returns whether any damage was taken.
    virtual bool Damage(float amount, const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker);
    // Kills at once, whatever the health (see the rules above).
    virtual void ImmediateDeath(const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker);
    // Adds health up to the maximum while alive. Returns whether anything changed.
    virtual bool Heal(float amount);
    // Back to full health and alive; does not make a second death reportable.
    virtual void Respawn();

    // Designer-bindable forms. A death needs a place: the character's own.
    void Kill() { ImmediateDeath(GetTransform().Position(), {}, nullptr); }
    void DamageBy(float amount) { Damage(amount, GetTransform().Position(), {}, nullptr); }

protected:
    void OnWake() override;
    // The death itself; runs at most once.
    virtual void Die(const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker);

private:
    void ReportChange(float before);

    bool _dead = false;
    bool _deathReported = false;
};

}  // namespace character
