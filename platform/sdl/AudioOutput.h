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
    double QueuedSeconds() const;
    uint64_t FramesMixed() const { return _framesMixed; }

private:
    uint32_t _device = 0;
    std::vector<float> _buffer;
    std::string _driver;
    uint64_t _framesMixed = 0;
};

}  // namespace platform
