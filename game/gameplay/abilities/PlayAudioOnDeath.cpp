/*
 * Supplies the sound step of the death abilities: RunStep hands over to CureRobot, which ignores
 * the flag, force and position it is given and looks up a place itself.
 */
#include "game/gameplay/abilities/PlayAudioOnDeath.h"

#include "engine/content/Reflection.h"
#include "packages/character/AudioManager.h"
#include "packages/character/CharacterLocomotion.h"

namespace game::Abilities {

void PlayAudioOnDeath::Reflect(engine::TypeBuilder<PlayAudioOnDeath>& t) {
    t.Inherit<OnDeathAbility>().Field("_audioClipToPlay", &PlayAudioOnDeath::_audioClipToPlay);
}

void PlayAudioOnDeath::CureRobot(bool, const engine::Vector3&, const engine::Vector3&) {
    if (!_audioClipToPlay) return;
    const character::CharacterLocomotion* locomotion = Locomotion();
    // Without a locomotion the ability's own transform gives the place.
    const engine::Vector3 where = locomotion ? locomotion->GetTransform().Position() : GetTransform().Position();
    character::AudioManager::PlayAtPosition(_audioClipToPlay, where);
}

}  // namespace game::Abilities
