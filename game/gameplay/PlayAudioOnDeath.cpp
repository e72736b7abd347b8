#include "game/gameplay/PlayAudioOnDeath.h"

#include "engine/content/Reflection.h"
#include "game/gameplay/Cure.h"
#include "packages/character/AudioManager.h"
#include "packages/character/CharacterLocomotion.h"

namespace game {

void PlayAudioOnDeath::Reflect(engine::TypeBuilder<PlayAudioOnDeath>& t) { t.Field("_audioClipToPlay", &PlayAudioOnDeath::_audioClipToPlay); }

void PlayAudioOnDeath::OnWake() {
    _locomotion.Reset(Object().GetComponent<character::CharacterLocomotion>());
    if (character::CharacterLocomotion* locomotion = _locomotion.Get()) locomotion->onAbilityActive.AddListener(this, &PlayAudioOnDeath::OnAbilityActive);
}

void PlayAudioOnDeath::OnDestroyed() {
    if (character::CharacterLocomotion* locomotion = _locomotion.Get())
        locomotion->onAbilityActive.RemoveListener(this, &PlayAudioOnDeath::OnAbilityActive);
}

void PlayAudioOnDeath::OnAbilityActive(character::Ability* ability, bool) {
    if (!_audioClipToPlay || !dynamic_cast<Cure*>(ability)) return;
    // A character that goes away (its scene unloads) stops its abilities on the way out: that is
    // no cure to be heard, and a level's cured robots would all sound again as the player leaves.
    if (Object().IsDestroying() || !IsActiveAndEnabled()) return;
    character::AudioManager::PlayAtPosition(_audioClipToPlay, GetTransform().Position());
}

}  // namespace game
