#include "platform/sdl/AudioOutput.h"

#include <SDL2/SDL.h>

#include "engine/audio/AudioSource.h"

namespace platform {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
void IgnoreAlsaLine(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a line to stderr for each step of a lookup that fails ("cannot find card '0'",
// "Unknown PCM default", ...), so a machine without a sound card printed eight of them before
// our one warning, which already carries SDL's reason. SDL loads ALSA by this name at run time;
// loading it here first gives the same copy, whose error handler we set. The handle is kept so
// the handler stays set for as long as the process runs.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = SDL_LoadObject("libasound.so.2");
    if (!alsa) {
        SDL_ClearError();  // no ALSA: nothing to quiet, and no reason to report
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(IgnoreAlsaLine);
    SDL_ClearError();
}
#else
void QuietAlsa() {}
#endif

}  // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(std::string& error) {
    if (_device) return true;
    QuietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the card wants something else, so the mixer's 48 kHz
    // stereo float stays the one format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioOutput::Close() {
    if (_device) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
}

double AudioOutput::QueuedSeconds() const {
    if (!_device) return 0;
    return static_cast<double>(SDL_GetQueuedAudioSize(_device)) / (sizeof(float) * 2.0 * RATE);
}

void AudioOutput::SetFollowGameClock(bool on) {
    _followGameClock = on;
    _queuedMix = engine::AudioSystem::Get().FrameMixes();  // from now on: a mix made before is not this run's
}

size_t AudioOutput::Pump() {
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    audio.SetMixEveryFrame(!_device || _followGameClock);
    if (!_device) return 0;
    if (_followGameClock) {
        if (audio.FrameMixes() == _queuedMix) return 0;
        _queuedMix = audio.FrameMixes();
        const std::vector<float>& mix = audio.LastMix();
        if (QueuedSeconds() > FOLLOW_MAX_SECONDS || mix.empty()) return 0;
        if (SDL_QueueAudio(_device, mix.data(), static_cast<Uint32>(mix.size() * sizeof(float))) != 0) return 0;
        _framesMixed += mix.size() / 2;
        return mix.size() / 2;
    }
    const double queued = QueuedSeconds();
    if (queued >= LOW_SECONDS) return 0;
    const size_t frames = static_cast<size_t>((TARGET_SECONDS - queued) * RATE);
    if (frames == 0) return 0;
    _buffer.assign(frames * 2, 0.0f);
    audio.Render(_buffer.data(), frames);
    if (SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(_buffer.size() * sizeof(float))) != 0) return 0;
    _framesMixed += frames;
    return frames;
}

}  // namespace platform
