#pragma once
// What a decoded clip must be for the mixer to play it without looking again: whole frames, a
// channel count and rate in range, every sample finite and within -1..1.
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzTarget.h"

namespace fuzz {

inline void CheckPlayable(const engine::AudioClip& clip) {
    using engine::AudioClip;
    IB_FUZZ_CHECK(clip.Channels() >= 1 && clip.Channels() <= AudioClip::MAX_CHANNELS);
    IB_FUZZ_CHECK(clip.SampleRate() >= AudioClip::MIN_SAMPLE_RATE && clip.SampleRate() <= AudioClip::MAX_SAMPLE_RATE);
    IB_FUZZ_CHECK(clip.Samples().size() == clip.FrameCount() * static_cast<size_t>(clip.Channels()));
    for (const float s : clip.Samples()) IB_FUZZ_CHECK(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
}

}  // namespace fuzz
