#pragma once
// Mixes voices into one interleaved stereo block. Runs on the audio callback, so it neither
// allocates nor locks; the caller owns all the memory it touches.
#include "engine/audio/AudioVoice.h"

#include <cstddef>
#include <span>

namespace engine {

class AudioMixer;

struct Listener {
    AudioVec3 position;
    AudioVec3 right{1.0f, 0.0f, 0.0f};  // need not be normalized
};

// Overwrites out[0 .. 2*frames) with the mix of every playing voice, clamped to -1..1, and
// advances each voice's cursor by the frames it consumed. A voice in a silent group still
// advances, so music muted by a slider is in time when it comes back. `mixer` may be null:
// groups are then ignored.
void MixVoices(std::span<AudioVoice> voices, const AudioMixer* mixer, const Listener& listener,
               float* outInterleavedStereo, size_t frames, int outRate);

// Distance gain for a placed voice: minDistance / max(minDistance, distance), 0 beyond
// maxDistance.
float DistanceAttenuation(float distance, float minDistance, float maxDistance);

}  // namespace engine
