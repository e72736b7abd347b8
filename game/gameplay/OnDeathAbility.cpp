/*
 * Turns the character's death event into one delayed call of RunStep. Setup subscribes, OnDeath
 * stores the values and starts the ability, and OnAbilityStarted hands them to the scheduler;
 * destruction unsubscribes.
 */
#include "game/gameplay/OnDeathAbility.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "packages/character/CharacterEvents.h"
#include "packages/character/Scheduler.h"

namespace game {

void OnDeathAbility::Reflect(engine::TypeBuilder<OnDeathAbility>& t) {
    t.Inherit<character::Ability>().Field("m_StartOnDeath", &OnDeathAbility::m_StartOnDeath).Field("m_StartDelay", &OnDeathAbility::m_StartDelay);
}

OnDeathAbility::OnDeathAbility() {
    canRunWithOthers = true;
    staysActiveOnDeath = true;
}

void OnDeathAbility::OnSetUp() {
    character::CharacterEvents* events = character::CharacterEvents::Find(Object());
    // Without an events component the ability stays on the character but no death starts it;
    // _events stays empty, so destruction has nothing to undo.
    if (!events) {
        engine::Log::Warning("no CharacterEvents on the character: this ability never hears its death", Object().Name());
        return;
    }
    _events.Reset(events);
    events->Register(character::CharacterEvents::ON_DEATH, this, &OnDeathAbility::OnDeath);
}

void OnDeathAbility::OnAbilityDestroyed() {
    if (character::CharacterEvents* events = _events.Get()) events->Unregister(character::CharacterEvents::ON_DEATH, this, &OnDeathAbility::OnDeath);
    _events.Reset();
}

void OnDeathAbility::OnDeath(engine::Vector3 position, engine::Vector3 force, engine::SceneObject*) {
    if (!m_StartOnDeath || !Enabled()) return;
    // Stored before StartAbility, since OnAbilityStarted reads both. A force of 2 along an axis
    // becomes 100.
    m_Force = force * FORCE_SCALE;
    m_Position = position;
    StartAbility();
}

void OnDeathAbility::OnAbilityStarted() {
    character::Scheduler::ScheduleWithArgs(
        m_StartDelay, this, [this](bool flag, engine::Vector3 force, engine::Vector3 position) { RunStep(flag, force, position); }, true, m_Force,
        m_Position);
}

}  // namespace game
