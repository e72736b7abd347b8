/*
 * Holds the mixer, the mixer group names and the audio sources that the volume, music and clip
 * calls share. The sources are created once by Initialize, and their pointers are null before
 * that. The short clips rotate through a fixed pool, while music has a source to itself so that no
 * effect can take it over.
 */
#pragma once
// The one place that sets the game's audio levels and plays its interface sounds.
#include <array>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scenes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class SoundManager : public engine::Behaviour {
public:
    // Also the number of short sounds that can overlap before a new one takes the source of the
    // earliest.
    static constexpr int POOL_SIZE = 5;
    // Must stay above zero, because GetRemappedVolume takes the logarithm of it for a silent
    // level.
    static constexpr float MIN_VOLUME = 0.000005f;

    static void Reflect(engine::TypeBuilder<SoundManager>& t);
    static SoundManager* Instance();

    // Level (0..1) to decibels: 20 log10 of the level clamped to 5e-6..1.
    static float GetRemappedVolume(float volume);

    void SetMusicVolume(float value);
    void SetSfxVolume(float value);
    void SetAmbientVolume(float value);
    void MuteInGameAudio();
    void UnMuteInGameAudio();

    // An empty group name means the effects group.
    void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip, bool is3D = false, const std::string& mixerGroup = {},
                       float volume = 1.0f);
    void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip, const engine::Vector3& position, bool is3D = false,
                       const std::string& mixerGroup = {}, float volume = 1.0f);
    void PlayHoverSfx();
    void PlayButtonTickSfx();
    void SwitchMusic(const std::shared_ptr<engine::AudioClip>& music);
    void StopMusic();
    // Only stores the choice; nothing in this class acts on it, so code that shows subtitles has
    // to ask SubtitlesEnabled().
    void SetSubtitles(bool value) { _subtitlesEnabled = value; }
    bool SubtitlesEnabled() const { return _subtitlesEnabled; }
    const std::string& UiAudioMixerGroup() const { return _uiMixerGroup; }
    void Initialize();

    const std::shared_ptr<engine::AudioMixerAsset>& MasterMixer() const { return _masterMixer; }
    engine::AudioSource* MusicSource() const { return _musicAudioSource; }
    int CurrentAudioSourceIndex() const { return currentAudioSourceIndex; }
    // The index is not checked: it must lie in 0..POOL_SIZE - 1. The result is null before
    // Initialize.
    engine::AudioSource* PoolSource(int index) const { return _uiSFXAudioSource[static_cast<size_t>(index)]; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    void OnSceneLoaded(const engine::SceneInfo& scene);
    void SetParameter(const char* name, float dB);

    std::shared_ptr<engine::AudioClip> _hoverButtonSound;
    std::shared_ptr<engine::AudioClip> _buttonTickSound;
    std::shared_ptr<engine::AudioMixerAsset> _masterMixer;
    // These names are defaults that content can replace through Reflect. They are handed to
    // sources as output groups, so they have to match groups in the mixer.
    std::string _sfxMixerGroup = "Sfx";
    std::string _uiMixerGroup = "UI";
    std::string _musicMixerGroup = "Music";

    engine::AudioSource* _musicAudioSource = nullptr;
    std::array<engine::AudioSource*, POOL_SIZE> _uiSFXAudioSource{};
    // The pool source that the next PlayAudioClip call will use, not the one used last.
    int currentAudioSourceIndex = 0;
    bool _initialized = false;
    bool _subtitlesEnabled = false;
};

}  // namespace game
