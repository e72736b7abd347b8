#pragma once
// What a robot does once it is defeated, as abilities of its character: the cured look (Cure),
// the dropped item (DropItemOnDeath), the cure's sound (Abilities::PlayAudioOnDeath). The three
// are built the same way, here:
//
//  1. when the locomotion sets the ability up, it listens for the character's "OnDeath" event;
//  2. on death (position, force, attacker), unless StartOnDeath is off or the ability is
//     disabled, it keeps Force = force x 50 and Position = position and asks to start;
//  3. once started, its step is scheduled once on the fixed-step timeline, StartDelay seconds
//     later, with (true, Force, Position) as they stand then: the item falls where the robot
//     died even if the body moves on meanwhile;
//  4. the step runs; the ability stays active afterwards.
// It runs beside any other ability and stays active through the death that started it. The
// health reports a death once, so each reacts once per robot.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "packages/character/Ability.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace character {
class CharacterEvents;
}

namespace game {

class OnDeathAbility : public character::Ability {
public:
    // Force is the death force times this: the push a dropped item or a body would get.
    static constexpr float FORCE_SCALE = 50.0f;

    static void Reflect(engine::TypeBuilder<OnDeathAbility>& t);

    OnDeathAbility();

    bool StartOnDeath() const { return m_StartOnDeath; }
    void SetStartOnDeath(bool value) { m_StartOnDeath = value; }
    float StartDelay() const { return m_StartDelay; }
    void SetStartDelay(float seconds) { m_StartDelay = seconds; }
    const engine::Vector3& Force() const { return m_Force; }
    const engine::Vector3& Position() const { return m_Position; }

protected:
    // The step after the delay (CureRobot or DropItem): a flag, the force, the position.
    virtual void RunStep(bool flag, const engine::Vector3& force, const engine::Vector3& position) = 0;

    void OnSetUp() override;
    void OnAbilityStarted() override;
    void OnAbilityDestroyed() override;

private:
    void OnDeath(engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);

    bool m_StartOnDeath = true;
    float m_StartDelay = 0.0f;
    engine::Vector3 m_Force{};
    engine::Vector3 m_Position{};
    engine::Ref<character::CharacterEvents> _events;
};

}  // namespace game
