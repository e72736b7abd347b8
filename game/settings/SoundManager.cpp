/*
 * Drives the mixer levels, one looping music source and a ring of sources for short sounds. The
 * volume setters convert a 0..1 level to decibels and write named mixer parameters. Waking
 * installs the mixer, creates the sources through Initialize and subscribes to scene loads; each
 * load then looks for a MusicLoader to decide whether the music switches, goes on or stops. Until
 * Initialize has run, the play and music calls return without effect.
 */
#include "game/settings/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/settings/MusicLoader.h"
#include "packages/character/AudioManager.h"

namespace game {
namespace {
engine::Ref<SoundManager> g_instance;
}

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
    t.Field("_hoverButtonSound", &SoundManager::_hoverButtonSound)
        .Field("_buttonTickSound", &SoundManager::_buttonTickSound)
        .Field("_masterMixer", &SoundManager::_masterMixer)
        .Field("_sfxMixerGroup", &SoundManager::_sfxMixerGroup)
        .Field("_uiMixerGroup", &SoundManager::_uiMixerGroup)
        .Field("_musicMixerGroup", &SoundManager::_musicMixerGroup)
        .Method("SetMusicVolume", &SoundManager::SetMusicVolume)
        .Method("SetSfxVolume", &SoundManager::SetSfxVolume)
        .Method("SetAmbientVolume", &SoundManager::SetAmbientVolume)
        .Method("MuteInGameAudio", &SoundManager::MuteInGameAudio)
        .Method("UnMuteInGameAudio", &SoundManager::UnMuteInGameAudio)
        .Method("PlayHoverSfx", &SoundManager::PlayHoverSfx)
        .Method("PlayButtonTickSfx", &SoundManager::PlayButtonTickSfx)
        .Method("StopMusic", &SoundManager::StopMusic);
}

SoundManager* SoundManager::Instance() {
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<SoundManager>());
    return g_instance.Get();
}

float SoundManager::GetRemappedVolume(float volume) {
    // The lower bound keeps log10 away from zero, where it is minus infinity. A level of 1 gives 0
    // dB, 0.5 about -6 dB, 0.1 gives -20 dB, and 0 is raised to 5e-6, about -106 dB.
    volume = std::clamp(volume, MIN_VOLUME, 1.0f);
    return 20.0f * std::log10(std::fabs(volume));
}

void SoundManager::SetParameter(const char* name, float dB) {
    // Without a mixer asset the level is dropped, not kept for later.
    if (_masterMixer) _masterMixer->SetFloat(name, dB);
}

void SoundManager::SetMusicVolume(float value) { SetParameter("MusicVolume", GetRemappedVolume(value)); }

void SoundManager::SetSfxVolume(float value) {
    SetParameter("SfxVolume", GetRemappedVolume(value));
    // Interface sounds have a mixer parameter of their own but no slider, so they follow the
    // effects level.
    SetParameter("UiMasterVolume", GetRemappedVolume(value));
}

void SoundManager::SetAmbientVolume(float value) { SetParameter("AmbientVolume", GetRemappedVolume(value)); }

// Uses a parameter that the three level setters do not write, so muting leaves the player's chosen
// levels as they are. Level 0 becomes about -106 dB.
void SoundManager::MuteInGameAudio() { SetParameter("InGameMasterVolume", GetRemappedVolume(0.0f)); }

// Goes back to 0 dB whatever the parameter held before the mute.
void SoundManager::UnMuteInGameAudio() { SetParameter("InGameMasterVolume", GetRemappedVolume(1.0f)); }

void SoundManager::OnWake() {
    g_instance.Reset(this);
    // The engine mixes through one mixer: ours.
    if (_masterMixer) engine::AudioSystem::Get().SetMixer(_masterMixer);
    // Shots, steps and cures play through the character package's own sources: they answer to
    // the effects level too.
    character::AudioManager::SetDefaultGroup(_sfxMixerGroup);
    Initialize();
    engine::Scenes::SceneLoaded().AddListener(this, &SoundManager::OnSceneLoaded);
}

void SoundManager::OnDestroyed() {
    if (g_instance == this) g_instance.Reset();
}

void SoundManager::Initialize() {
    // Both OnWake and OnSceneLoaded call this. The flag keeps a second call from adding another
    // set of sources and losing the pointers to the first.
    if (_initialized) return;
    _initialized = true;
    for (auto& source : _uiSFXAudioSource) {
        source = Object().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->outputGroup = _uiMixerGroup;
    }
    _musicAudioSource = Object().AddComponent<engine::AudioSource>();
    _musicAudioSource->playOnAwake = false;
    _musicAudioSource->outputGroup = _musicMixerGroup;
    _musicAudioSource->loop = true;
}

void SoundManager::OnSceneLoaded(const engine::SceneInfo& scene) {
    Initialize();
    // A scene's own loader is asked first, so its music wins in the transition scene too.
    if (MusicLoader* loader = engine::FindObjectOfType<MusicLoader>()) {
        SwitchMusic(loader->LevelMusic());
        return;
    }
    if (scene.name != "TransitionScene") StopMusic();
}

void SoundManager::SwitchMusic(const std::shared_ptr<engine::AudioClip>& music) {
    if (!_musicAudioSource) return;  // not awake yet: nothing to play on
    // The same clip goes on without a restart when two scenes in a row share it; if it was
    // stopped, it starts again from Play.
    if (_musicAudioSource->clip == music && _musicAudioSource->IsPlaying()) return;
    _musicAudioSource->clip = music;
    _musicAudioSource->Play();
}

void SoundManager::StopMusic() {
    if (_musicAudioSource) _musicAudioSource->Stop();
}

void SoundManager::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip, bool is3D, const std::string& mixerGroup, float volume) {
    PlayAudioClip(audioClip, engine::Vector3::Zero(), is3D, mixerGroup, volume);
}

// Takes the pool sources in turn without checking whether one is still playing. With five sources,
// the sixth call reuses the first source and replaces its clip, even if that sound has not ended.
void SoundManager::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip, const engine::Vector3& position, bool is3D,
                                 const std::string& mixerGroup, float volume) {
    if (!_initialized) return;  // too early: there are no sources to play on yet
    const std::string& group = mixerGroup.empty() ? _sfxMixerGroup : mixerGroup;
    engine::AudioSource* source = _uiSFXAudioSource[static_cast<size_t>(currentAudioSourceIndex)];
    if (is3D) {
        // The pool sources are components of this object, so a sound is placed by moving the
        // object itself.
        GetTransform().SetPosition(position);
        source->spatialBlend = 1.0f;
    } else {
        GetTransform().SetPosition(engine::Vector3::Zero());
        source->spatialBlend = 0.0f;
    }
    source->volume = volume;
    source->clip = audioClip;
    source->loop = false;
    source->Play();
    source->outputGroup = group;
    // Steps 0, 1, 2, 3, 4 and back to 0, which keeps the index inside the pool.
    currentAudioSourceIndex = (currentAudioSourceIndex + 1) % POOL_SIZE;
}

void SoundManager::PlayHoverSfx() { PlayAudioClip(_hoverButtonSound, false, UiAudioMixerGroup(), 1.0f); }

void SoundManager::PlayButtonTickSfx() { PlayAudioClip(_buttonTickSound, false, UiAudioMixerGroup(), 1.0f); }

}  // namespace game
