// Ogg Vorbis sound files (the music loops). A clip that loads is playable; one that does not
// says why.
#include <span>
#include <string>

#include "fuzz/AudioCheck.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Setup() { fuzz::QuietLog(); }

void OneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto clip = engine::AudioClip::LoadOggFromMemory(std::span(data, size), "fuzz", error);
    if (clip) {
        fuzz::CheckPlayable(*clip);
    } else {
        IB_FUZZ_CHECK(!error.empty());
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("ogg", Setup, OneInput)
