#pragma once
// Sound in the scene: sources that play clips through the one mixer, the listener, and the system
// that mixes them once per frame into PCM for the sound card.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/content/Asset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

template <class T>
class TypeBuilder;

// The mixer as an asset of its own ("audio/Main.mixer.json").
class AudioMixerAsset : public Asset {
public:
    static std::shared_ptr<AudioMixerAsset> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    AudioMixer& Mixer() { return _mixer; }
    const AudioMixer& Mixer() const { return _mixer; }
    bool SetFloat(std::string_view parameter, float dB) { return _mixer.SetFloat(parameter, dB); }
    bool GetFloat(std::string_view parameter, float& dB) const { return _mixer.GetFloat(parameter, dB); }

private:
    AudioMixer _mixer;
};

class AudioSource : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // Name of a group of the active mixer ("Music", "Sfx", ...); empty: straight to the output.
    std::string outputGroup;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    // Plays `oneShot` once on top of whatever plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Seconds into the clip.
    float PlaybackTime() const;

    // For the mixing system.
    void FillVoices(std::vector<AudioVoice>& out, const AudioMixer* mixer);
    void TakeBack(const AudioVoice* voices, size_t count);
    size_t FilledVoiceCount() const { return _voiceCount; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class AudioSystem;
    AudioVoice _main;
    bool _paused = false;
    bool _inMix = false;  // in the mixing system's list: plays and one-shots need no search of it
    std::vector<AudioVoice> _oneShots;
    size_t _voiceCount = 0;
};

class AudioListener : public Behaviour {
public:
    // The first listener on an active object, as FindObjectOfType finds it (without the search:
    // the mix asks every frame).
    static AudioListener* Active();

protected:
    void OnWake() override;
    void OnDestroyed() override;
};

class AudioSystem : public WorldSystem {
public:
    static constexpr int OUTPUT_RATE = 48000;
    static AudioSystem& Get();

    // The mixer that output group names refer to, and whose exposed parameters the game sets.
    void SetMixer(std::shared_ptr<AudioMixerAsset> mixer) { _mixer = std::move(mixer); }
    const std::shared_ptr<AudioMixerAsset>& Mixer() const { return _mixer; }

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    // Mixes every playing source into interleaved stereo float frames, advancing them. The window
    // backend calls it with what the sound card needs; headless, the system mixes one frame's worth.
    void Render(float* out, size_t frames);
    // The last frame's mix (headless and tests), and how many frames of its own it has mixed, so
    // a backend that plays them can tell a new one from the last.
    const std::vector<float>& LastMix() const { return _lastMix; }
    uint64_t FrameMixes() const { return _frameMixes; }
    // Headless runs mix each frame's worth of sound themselves; a backend with a device turns this off.
    void SetMixEveryFrame(bool on) { _mixEveryFrame = on; }

    void OnLateFrame() override;
    void OnWorldReset() override;

private:
    AudioSystem();
    std::vector<AudioSource*> _sources;
    std::vector<AudioVoice> _voices;
    std::vector<float> _lastMix;
    std::shared_ptr<AudioMixerAsset> _mixer;
    bool _mixEveryFrame = true;
    double _owedFrames = 0.0;
    uint64_t _frameMixes = 0;
};

void RegisterAudioTypes();

}  // namespace engine
