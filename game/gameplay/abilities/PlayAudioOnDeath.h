#pragma once
// The ability that plays a defeated robot's sound after its delay, where the robot stands when
// the step runs (not where it died). Unlike its two siblings it never stops nor blocks another
// ability: a sound must not change what the character does.
//
// Not to be confused with the behaviour game::PlayAudioOnDeath, which plays a sound whenever a
// Cure ability of its character starts or stops.
#include <memory>

#include "game/gameplay/OnDeathAbility.h"

namespace engine {
class AudioClip;
}

namespace game::Abilities {

class PlayAudioOnDeath : public OnDeathAbility {
public:
    static void Reflect(engine::TypeBuilder<PlayAudioOnDeath>& t);

    // Plays the clip through the package's audio player; nothing without a clip.
    void CureRobot(bool flag, const engine::Vector3& force, const engine::Vector3& position);

    bool ShouldBlockAbilityStart(const character::Ability&) const override { return false; }
    bool ShouldStopActiveAbility(const character::Ability&) const override { return false; }

protected:
    void RunStep(bool flag, const engine::Vector3& force, const engine::Vector3& position) override { CureRobot(flag, force, position); }

private:
    std::shared_ptr<engine::AudioClip> _audioClipToPlay;
};

}  // namespace game::Abilities
