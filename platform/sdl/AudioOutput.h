#pragma once
// The sound card: an SDL queue fed from the engine's mixer on the main thread. Each frame tops the
// queue up to the target latency, so a slow frame plays out of what is queued instead of clicking,
// and the mixer never runs on the audio thread.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class AudioOutput {
public:
    static constexpr int RATE = 48000;
    static constexpr double LOW_SECONDS = 0.05;     // top up when less than this is queued
    static constexpr double TARGET_SECONDS = 0.08;  // to this much

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False (with a reason) when no device opens; the game then runs silent.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const { return _device != 0; }
    const std::string& DriverName() const { return _driver; }

    // Mixes and queues what the device needs now. Returns the frames mixed.
    size_t Pump();
    // On while a session is recorded or replayed: sound then plays at the game's own pace (each
    // frame mixes its frame time's worth, as headless), since mixing what the card asks for would
    // let the card's timing decide when a clip ends, and the game asks that (IsPlaying). A slow
    // card loses sound rather than piling it up beyond FOLLOW_MAX_SECONDS.
    void SetFollowGameClock(bool on);
    static constexpr double FOLLOW_MAX_SECONDS = 0.25;
    double QueuedSeconds() const;
    uint64_t FramesMixed() const { return _framesMixed; }

private:
    uint32_t _device = 0;
    std::vector<float> _buffer;
    std::string _driver;
    uint64_t _framesMixed = 0;
    bool _followGameClock = false;
    uint64_t _queuedMix = 0;  // the game's last mix queued
};

}  // namespace platform
