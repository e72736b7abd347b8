#pragma once
// Step sounds (footsteps, servo steps) while the character's animation says it moves: an
// ability of the character that starts by itself and runs beside every other.
//
// Each frame, after the ability's own step: while "Moving" is false the wait is reset, so the
// first sound comes on the first moving frame. While moving, a sound plays once the length of the
// clip chosen for it plus _playAfter has passed since the last one, _speedWait sooner while
// "Speed" is above 0 (running steps come quicker). Each sound is a one-shot on _audioSource at a
// random volume from _volumeMin to _volumeMax; the clips follow in order (0, 1, 2, 0, ...) or at
// random. With no clips or no source there is nothing to play and the ability stays quiet.
#include <memory>
#include <vector>

#include "engine/core/EngineObject.h"
#include "packages/character/Ability.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
}  // namespace engine
namespace character {
class AnimationParameters;
class CharacterLocomotion;
}  // namespace character

namespace game {

class MovementAudio : public character::Ability {
public:
    static void Reflect(engine::TypeBuilder<MovementAudio>& t);

    MovementAudio();

    int PlayIndex() const { return _playIndex; }
    float AudioTime() const { return _audioTime; }
    float AudioTimer() const { return _audioTimer; }

    void Update() override;

protected:
    void OnAbilityWake() override;

private:
    character::AnimationParameters* Animator();

    // The character's animation parameters are reached through its locomotion, which keeps them
    // (and notices when the animator goes or comes).
    engine::Ref<character::CharacterLocomotion> _animator;
    int _movingAnimatorBool = 0;
    int _speedAnimatorFloat = 0;
    engine::Ref<engine::AudioSource> _audioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> _movementClips;
    int _clipsCount = 0;
    int _playIndex = 0;
    bool _randomClip = false;
    float _volumeMin = 0.5f;
    float _volumeMax = 0.7f;
    // Kept for designers; the steps do not use them.
    float _pitchMin = 0.0f;
    float _pitchMax = 1.0f;
    float _playAfter = 0.2f;
    float _speedWait = 0.4f;
    float _audioTime = 0.0f;
    float _audioTimer = 0.0f;
};

}  // namespace game
