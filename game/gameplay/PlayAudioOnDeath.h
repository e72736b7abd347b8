#pragma once
// Plays a sound at its own place each time a Cure ability (or one derived from it) of the
// character on its object starts or stops: the activity flag is not looked at. Other abilities
// are ignored, so on a character without a Cure it never plays. Nor does it play while its
// character is being destroyed, which stops every ability of it.
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
}  // namespace engine
namespace character {
class Ability;
class CharacterLocomotion;
}  // namespace character

namespace game {

class PlayAudioOnDeath : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PlayAudioOnDeath>& t);

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    void OnAbilityActive(character::Ability* ability, bool active);

    std::shared_ptr<engine::AudioClip> _audioClipToPlay;
    engine::Ref<character::CharacterLocomotion> _locomotion;
};

}  // namespace game
