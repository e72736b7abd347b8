/*
 * Gathers sounds from the scene, mixes them, and writes their progress back. A source enters the
 * system's list when enabled or played, and for each block Render asks every listed source to
 * append its voices to one shared array, mixes that array, then returns each source its own
 * stretch of it. The two passes must visit the sources in the same order, because the only link
 * between a source and its voices is the count it recorded while filling. The list holds raw
 * pointers, so a source has to leave it before it dies.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMix.h"
#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeIndex.h"

namespace engine {

std::shared_ptr<AudioMixerAsset> AudioMixerAsset::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    auto asset = std::make_shared<AudioMixerAsset>();
    // A failed load drops the half-built asset and returns null, with the reason left in error.
    if (!AudioMixer::LoadFromFile(file, contentPath, asset->_mixer, error)) return nullptr;
    return asset;
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnabled() {
    // Slots for a few overlapping one-shots (footsteps, a shot and its echo), made here rather
    // than by the frame that plays them.
    if (_oneShots.capacity() == 0) _oneShots.reserve(4);
    AudioSystem::Get().Register(this);
    // A Play() made while the source was disabled has already set playing, so it carries on here
    // instead of being started twice. After OnDisabled the flag is false, so enabling again
    // restarts the clip.
    if (playOnAwake && clip && !_main.playing) Play();
}

void AudioSource::OnDisabled() {
    // A disabled source falls silent, as if stopped.
    _main.playing = false;
    // clear() keeps the capacity, so enabling again does not need a new reservation.
    _oneShots.clear();
    AudioSystem::Get().Unregister(this);
}

// Harmless after OnDisabled has already unregistered: the second call finds _inMix false and
// returns.
void AudioSource::OnDestroyed() { AudioSystem::Get().Unregister(this); }

void AudioSource::Play() {
    if (!clip) return;
    // A fresh voice puts the cursor back to 0, so Play on a playing source restarts it. Volume,
    // pitch and the rest are filled in at each mix.
    _main = AudioVoice{};
    _main.clip = clip;
    _main.playing = true;
    _paused = false;
    if (IsActiveAndEnabled()) AudioSystem::Get().Register(this);
}

// Stops and rewinds the main voice only; one-shots run on, and the source stays in the system's
// list.
void AudioSource::Stop() {
    _main.playing = false;
    _main.cursor = 0.0;
    _paused = false;
}

// Pausing holds the main voice alone; FillVoices still passes one-shots on as playing.
void AudioSource::Pause() {
    if (_main.playing) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

bool AudioSource::IsPlaying() const { return _main.playing && !_paused; }

float AudioSource::PlaybackTime() const {
    // Reads the voice's clip, not the public field, which may have been reassigned since Play. A
    // cursor of 72000 in a 48000 Hz clip gives 1.5 seconds.
    if (!_main.clip) return 0.0f;
    return static_cast<float>(_main.cursor / _main.clip->SampleRate());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    AudioVoice v;
    v.clip = oneShot;
    v.playing = true;
    // Only the scale is kept here. FillVoices multiplies it by the source's current volume on a
    // copy, so 0.5 at volume 0.8 mixes at 0.4 and later volume changes still apply.
    v.volume = volumeScale;
    // Finished one-shots are reused so steady play does not grow the list.
    for (AudioVoice& existing : _oneShots) {
        if (!existing.playing) {
            existing = v;
            return;
        }
    }
    _oneShots.push_back(v);
    AudioSystem::Get().Register(this);
}

// Appends the main voice first, then every one-shot slot in order, finished ones included.
// TakeBack relies on that layout: voice i belongs to _oneShots[i - 1].
void AudioSource::FillVoices(std::vector<AudioVoice>& out, const AudioMixer* mixer) {
    // A silent source adds nothing the mix would play: a crowd of quiet robots costs nothing.
    bool audible = _main.playing && !_paused;
    for (const AudioVoice& o : _oneShots) audible = audible || o.playing;
    _voiceCount = 0;
    if (!audible) return;
    const Vector3 p = GetTransform().Position();
    const int group = mixer && !outputGroup.empty() ? mixer->FindGroup(outputGroup) : -1;
    auto shape = [&](AudioVoice& v, float scale) {
        v.volume = mute ? 0.0f : volume * scale;
        v.pitch = pitch;
        v.spatialBlend = spatialBlend;
        v.minDistance = minDistance;
        v.maxDistance = maxDistance;
        v.position = AudioVec3{p.x, p.y, p.z};
        v.group = group;
    };
    _voiceCount = 0;
    AudioVoice main = _main;
    shape(main, 1.0f);
    main.loop = loop;
    // To the mix a paused voice looks stopped, while _main.playing stays true for UnPause to
    // resume.
    main.playing = _main.playing && !_paused;
    out.push_back(main);
    ++_voiceCount;
    for (AudioVoice& o : _oneShots) {
        AudioVoice copy = o;
        float scale = o.volume;
        shape(copy, scale);
        copy.loop = false;
        out.push_back(copy);
        ++_voiceCount;
    }
}

void AudioSource::TakeBack(const AudioVoice* voices, size_t count) {
    if (count == 0) return;
    // While paused, the mixed copy says playing is false; copying that back would turn the pause
    // into a stop.
    if (!_paused) {
        _main.cursor = voices[0].cursor;
        _main.playing = voices[0].playing;
    }
    for (size_t i = 1; i < count && i - 1 < _oneShots.size(); ++i) {
        _oneShots[i - 1].cursor = voices[i].cursor;
        _oneShots[i - 1].playing = voices[i].playing;
    }
}

AudioListener* AudioListener::Active() { return TypeIndex<AudioListener>::FirstActive(); }
void AudioListener::OnWake() { TypeIndex<AudioListener>::Add(this); }
void AudioListener::OnDestroyed() { TypeIndex<AudioListener>::Remove(this); }

AudioSystem& AudioSystem::Get() {
    // The static initializer runs once, on the first call, so the world is given a single system.
    static AudioSystem* system = [] {
        auto* s = new AudioSystem();
        World::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

AudioSystem::AudioSystem() = default;

void AudioSystem::Register(AudioSource* source) {
    if (source->_inMix) return;
    source->_inMix = true;
    _sources.push_back(source);
    // Room for a voice and a one-shot each, made now rather than by a later frame's mix.
    _voices.reserve(2 * _sources.size());
}

void AudioSystem::Unregister(AudioSource* source) {
    if (!source->_inMix) return;
    source->_inMix = false;
    std::erase(_sources, source);
}

// Writes frames * 2 floats to out. The source list must not change between the two loops, or
// voices would go back to the wrong sources.
void AudioSystem::Render(float* out, size_t frames) {
    _voices.clear();
    const AudioMixer* mixer = _mixer ? &_mixer->Mixer() : nullptr;
    for (AudioSource* s : _sources) s->FillVoices(_voices, mixer);
    Listener listener;
    if (AudioListener* l = AudioListener::Active()) {
        Vector3 p = l->GetTransform().Position();
        Vector3 r = l->GetTransform().Right();
        listener.position = AudioVec3{p.x, p.y, p.z};
        listener.right = AudioVec3{r.x, r.y, r.z};
    }
    MixVoices(std::span<AudioVoice>(_voices), mixer, listener, out, frames, OUTPUT_RATE);
    // Start of the current source's stretch: counts of 1, 0 and 3 give offsets 0, 1 and 1.
    size_t at = 0;
    for (AudioSource* s : _sources) {
        const size_t n = s->FilledVoiceCount();
        s->TakeBack(&_voices[at], n);
        at += n;
    }
}

void AudioSystem::OnLateFrame() {
    if (!_mixEveryFrame) return;
    // Carries the fraction of a frame over, so rounding down never loses time. At 144 updates a
    // second each owes 333.33 frames: 333 are mixed and the rest adds up to an extra frame about
    // every third update.
    _owedFrames += static_cast<double>(Time::UnscaledDeltaTime()) * OUTPUT_RATE;
    size_t frames = static_cast<size_t>(_owedFrames);
    _owedFrames -= static_cast<double>(frames);
    // Returning here leaves LastMix and the mix count as they were, so nobody takes the old block
    // for a new one.
    if (frames == 0) return;
    _lastMix.resize(frames * 2);
    Render(_lastMix.data(), frames);
    ++_frameMixes;
}

void AudioSystem::OnWorldReset() {
    _sources.clear();  // the world's objects, these sources among them, are gone
    _voices.clear();
    _owedFrames = 0.0;
}

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
}

}  // namespace engine
