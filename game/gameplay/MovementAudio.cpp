/*
 * Plays clips one at a time from a timer while the animation's moving flag is set. Update adds
 * frame time to _audioTimer and plays once it reaches the wait in _audioTime, then picks the next
 * clip and sets the next wait from it. Waking must come first: it caches the clip count and finds
 * the locomotion through which the parameters are read each frame.
 */
#include "game/gameplay/MovementAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "packages/character/AnimationParameters.h"
#include "packages/character/CharacterLocomotion.h"

namespace game {

void MovementAudio::Reflect(engine::TypeBuilder<MovementAudio>& t) {
    t.Inherit<character::Ability>()
        .Field("_audioSource", &MovementAudio::_audioSource)
        .Field("_movementClips", &MovementAudio::_movementClips)
        .Field("_randomClip", &MovementAudio::_randomClip)
        .Field("_volumeMin", &MovementAudio::_volumeMin)
        .Field("_volumeMax", &MovementAudio::_volumeMax)
        .Field("_pitchMin", &MovementAudio::_pitchMin)
        .Field("_pitchMax", &MovementAudio::_pitchMax)
        .Field("_playAfter", &MovementAudio::_playAfter)
        .Field("_speedWait", &MovementAudio::_speedWait);
}

MovementAudio::MovementAudio()
    : _movingAnimatorBool(character::AnimationParameters::Hash("Moving")), _speedAnimatorFloat(character::AnimationParameters::Hash("Speed")) {
    canRunWithOthers = true;
    startAutomatically = true;
}

void MovementAudio::OnAbilityWake() {
    _clipsCount = static_cast<int>(_movementClips.size());
    _animator.Reset(Object().GetComponentInParent<character::CharacterLocomotion>());
}

character::AnimationParameters* MovementAudio::Animator() {
    const character::CharacterLocomotion* locomotion = _animator.Get();
    return locomotion ? locomotion->Animation() : nullptr;
}

void MovementAudio::Update() {
    character::AnimationParameters* animator = Animator();
    if (!animator || !animator->GetBool(_movingAnimatorBool)) {
        // Both at zero let the first moving frame pass the wait test at once. _playIndex is kept,
        // so the clip order resumes where it stopped.
        _audioTimer = 0.0f;
        _audioTime = 0.0f;
        return;
    }
    const float early = animator->GetFloat(_speedAnimatorFloat) > 0.0f ? _speedWait : 0.0f;
    _audioTimer += engine::Time::DeltaTime();
    // A 0.5 s clip with the default 0.2 s gap waits 0.7 s, or 0.3 s when Speed is above 0.
    if (_audioTimer < _audioTime - early) return;
    engine::AudioSource* source = _audioSource.Get();
    if (!source || _clipsCount <= 0) return;
    if (_playIndex < 0 || _playIndex >= _clipsCount) _playIndex = 0;
    source->PlayOneShot(_movementClips[static_cast<size_t>(_playIndex)], engine::Random::Range(_volumeMin, _volumeMax));
    if (_randomClip) {
        _playIndex = engine::Random::Range(0, _clipsCount);
    } else {
        _playIndex = _playIndex + 1 > _clipsCount - 1 ? 0 : _playIndex + 1;
    }
    // The wait comes from the clip about to play, not the one just started; an empty slot counts
    // as 0 s.
    const auto& next = _movementClips[static_cast<size_t>(_playIndex)];
    _audioTime = static_cast<float>(next ? next->Length() : 0.0) + _playAfter;
    _audioTimer = 0.0f;
}

}  // namespace game
