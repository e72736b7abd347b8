#pragma once
// Abilities: things a character does for a while (die, cure, drop an item, play step sounds),
// each a component on the character's object or below it, owned by the character's locomotion.
//
// Life of an ability:
//  - set-up: once, after the ability has woken, when the locomotion on its object or a parent
//    takes it on (OnSetUp); an ability without a locomotion is never set up and cannot start;
//  - start: StartAbility() asks the locomotion, which checks that the ability is enabled, not
//    active, CanStartAbility(), not blocked by an active ability, and, while the character is
//    dead, that it stays active on death; it stops the active abilities the new one asks to
//    stop, then runs OnAbilityStarted, raises `started` and the locomotion's onAbilityActive;
//  - Update(): every frame while active, after the locomotion has moved the character;
//  - stop: StopAbility() (or the locomotion: on death, or when the ability is disabled) runs
//    OnAbilityStopped, raises `stopped` and onAbilityActive.
//
// By default an ability that cannot run with others blocks, and is blocked by, every other such
// ability; abilities that can run with others never block. Subclasses change this through
// ShouldBlockAbilityStart and ShouldStopActiveAbility.
#include "engine/core/Callbacks.h"
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class CharacterLocomotion;

class Ability : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Ability>& t);

    bool canRunWithOthers = false;
    bool staysActiveOnDeath = false;
    // The locomotion starts the ability whenever it can (e.g. sounds that follow movement).
    bool startAutomatically = false;

    engine::Notification<> started;
    engine::Notification<> stopped;

    bool IsActive() const { return _active; }
    // The locomotion that owns the ability, once set up.
    CharacterLocomotion* Locomotion() const { return _locomotion.Get(); }
    bool IsSetUp() const { return static_cast<bool>(_locomotion); }
    // Seconds of scaled time since the ability last started.

    // Requests through the locomotion; false when refused or not set up.
    bool StartAbility();
    bool StopAbility();
    // Designer-bindable forms.
    void RequestStart() { StartAbility(); }
    void RequestStop() { StopAbility(); }

    virtual bool CanStartAbility() const { return true; }
    virtual bool CanStopAbility() const { return true; }
    // Whether this active ability keeps `starting` from starting.
    virtual bool ShouldBlockAbilityStart(const Ability& starting) const;
    // Whether starting this ability stops the active ability `active`.
    virtual bool ShouldStopActiveAbility(const Ability& active) const;

    // Each frame while active.
    virtual void Update() {}

protected:
    // The ability's own wake, disable and destruction: the base keeps the hooks of Behaviour to
    // itself so that no subclass can forget the bookkeeping with the locomotion.
    virtual void OnAbilityWake() {}
    virtual void OnAbilityDisabled() {}
    virtual void OnAbilityDestroyed() {}
    // Runs once, after the ability's wake, when its locomotion takes it on.
    virtual void OnSetUp() {}
    virtual void OnAbilityStarted() {}
    virtual void OnAbilityStopped() {}

    void OnWake() final;
    void OnDisabled() final;
    void OnDestroyed() final;

private:
    friend class CharacterLocomotion;
    void SetUp(CharacterLocomotion& locomotion);
    void MarkStarted();
    void MarkStopped();

    engine::Ref<CharacterLocomotion> _locomotion;
    bool _woken = false;
    bool _setUp = false;
    bool _active = false;
    double _startTime = 0.0;
};

}  // namespace character
