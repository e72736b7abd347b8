#pragma once
// One playing sound as the mixer sees it. Plain data on purpose: whatever owns sounds in the
// scene keeps an array of these and hands them to MixVoices each audio block.
#include "engine/audio/AudioClip.h"

#include <memory>

namespace engine {

struct AudioVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    double cursor = 0.0;  // position in clip frames; fractional because pitch and rate differ
    float volume = 1.0f;
    float pitch = 1.0f;   // 2 plays an octave up and twice as fast; 0 or below holds still
    bool loop = false;
    float spatialBlend = 0.0f;  // 0 = flat 2D, 1 = fully placed in the world
    float minDistance = 1.0f;   // full volume inside this
    float maxDistance = 500.0f; // silent beyond this
    AudioVec3 position;
    int group = -1;         // mixer group index, -1 for none
    bool playing = false;   // the mixer clears it (and leaves cursor at the clip end) when a one-shot ends
};

}  // namespace engine
