// WAV sound files (RIFF, PCM or float). A clip that loads is playable, and writes out and reads
// back with the same shape.
#include <span>
#include <string>

#include "fuzz/AudioCheck.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"

namespace {

using engine::AudioClip;

void Setup() { fuzz::QuietLog(); }

void OneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto clip = AudioClip::LoadWavFromMemory(std::span(data, size), "fuzz", error);
    if (!clip) {
        IB_FUZZ_CHECK(!error.empty());
        fuzz::EndInput();
        return;
    }
    fuzz::CheckPlayable(*clip);
    const std::vector<uint8_t> encoded = AudioClip::EncodeWav16(*clip);
    if (!encoded.empty()) {
        const auto again = AudioClip::LoadWavFromMemory(encoded, "again", error);
        IB_FUZZ_CHECK(again != nullptr);
        IB_FUZZ_CHECK(again->Channels() == clip->Channels() && again->SampleRate() == clip->SampleRate() &&
                      again->FrameCount() == clip->FrameCount());
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("wav", Setup, OneInput)
