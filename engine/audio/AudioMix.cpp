#include "engine/audio/AudioMix.h"

#include "engine/audio/AudioMixer.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Past a few octaves pitch is a bug, not an effect; capping keeps the step from skipping whole clips.
constexpr float MAX_PITCH = 64.0f;
// Below this a minimum distance would divide by almost nothing.
constexpr float MIN_DISTANCE_FLOOR = 1.0e-3f;
constexpr double FIXED_ONE = 4294967296.0;  // 2^32
constexpr float FIXED_ONE_F = 4294967296.0f;

// How much of each source channel reaches each output channel. Mono sources use only ll and rl.
struct ChannelGains {
    float ll = 0.0f;
    float lr = 0.0f;
    float rl = 0.0f;
    float rr = 0.0f;

    bool Silent() const { return ll == 0.0f && lr == 0.0f && rl == 0.0f && rr == 0.0f; }
};

ChannelGains ComputeGains(const AudioVoice& voice, const AudioMixer* mixer, const Listener& listener, int channels) {
    float gain = voice.volume > 0.0f ? voice.volume : 0.0f;
    if (mixer && voice.group >= 0) gain *= mixer->GroupGainLinear(voice.group);

    const float blend = MathUtil::Clamp01(voice.spatialBlend);
    float left3d = 1.0f;
    float right3d = 1.0f;
    if (blend > 0.0f) {
        const float dx = voice.position.x - listener.position.x;
        const float dy = voice.position.y - listener.position.y;
        const float dz = voice.position.z - listener.position.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float attenuation = DistanceAttenuation(distance, voice.minDistance, voice.maxDistance);
        const AudioVec3& r = listener.right;
        const float rightLength = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
        float pan = 0.0f;
        if (distance > 1.0e-6f && rightLength > 1.0e-6f) {
            pan = (dx * r.x + dy * r.y + dz * r.z) / (distance * rightLength);
            pan = std::clamp(pan, -1.0f, 1.0f);
        }
        // Balance law: the side the sound is on stays at full level, the other side fades, so a
        // sound straight ahead is as loud as the same sound played flat.
        left3d = attenuation * (pan > 0.0f ? 1.0f - pan : 1.0f);
        right3d = attenuation * (pan < 0.0f ? 1.0f + pan : 1.0f);
    }

    const float flat = 1.0f - blend;
    ChannelGains g;
    if (channels == 1) {
        g.ll = gain * (flat + blend * left3d);
        g.rl = gain * (flat + blend * right3d);
    } else {
        // A placed stereo sound is heard as its mono sum coming from one point.
        g.ll = gain * (flat + blend * left3d * 0.5f);
        g.lr = gain * (blend * left3d * 0.5f);
        g.rl = gain * (blend * right3d * 0.5f);
        g.rr = gain * (flat + blend * right3d * 0.5f);
    }
    return g;
}

// Moves the cursor by `advance` frames; returns false when a one-shot ran off its end.
bool Advance(double& cursor, double advance, double end, bool loop) {
    cursor += advance;
    if (cursor < end) return true;
    if (!loop) {
        cursor = end;
        return false;
    }
    cursor = std::fmod(cursor, end);
    return true;
}

template <int CHANNELS>
inline void MixFrame(const float* samples, size_t i0, size_t i1, float frac, const ChannelGains& g, float* out) {
    if constexpr (CHANNELS == 1) {
        const float a = samples[i0];
        const float s = a + (samples[i1] - a) * frac;
        out[0] += g.ll * s;
        out[1] += g.rl * s;
    } else {
        const float al = samples[2 * i0];
        const float ar = samples[2 * i0 + 1];
        const float l = al + (samples[2 * i1] - al) * frac;
        const float r = ar + (samples[2 * i1 + 1] - ar) * frac;
        out[0] += g.ll * l + g.lr * r;
        out[1] += g.rl * l + g.rr * r;
    }
}

template <int CHANNELS>
void Render(AudioVoice& voice, const float* samples, size_t clipFrames, double step, const ChannelGains& g,
            float* out, size_t frames) {
    const bool loop = voice.loop;
    const double end = static_cast<double>(clipFrames);
    const size_t last = clipFrames - 1;
    const double lastD = static_cast<double>(last);
    double cursor = voice.cursor;
    // Within a stretch where both interpolation taps lie inside the clip no edge rule applies;
    // that stretch runs on a 32.32 fixed-point cursor, which is far cheaper per frame than
    // converting a double and drifts by at most 2^-32 frames per frame.
    const std::uint64_t stepFixed = static_cast<std::uint64_t>(std::llround(step * FIXED_ONE));
    const std::uint64_t lastFixed = static_cast<std::uint64_t>(last) << 32;
    size_t i = 0;
    while (i < frames) {
        if (cursor < lastD) {
            std::uint64_t pos = static_cast<std::uint64_t>(cursor * FIXED_ONE);
            size_t run = frames - i;
            if (stepFixed > 0) run = std::min<std::uint64_t>(run, (lastFixed - pos + stepFixed - 1) / stepFixed);
            for (size_t k = 0; k < run; ++k) {
                const size_t i0 = static_cast<size_t>(pos >> 32);
                const float frac = static_cast<float>(static_cast<std::uint32_t>(pos)) * (1.0f / FIXED_ONE_F);
                MixFrame<CHANNELS>(samples, i0, i0 + 1, frac, g, out + 2 * (i + k));
                pos += stepFixed;
            }
            cursor = static_cast<double>(pos) / FIXED_ONE;
            i += run;
            // A big step can carry the cursor past the end in one go.
            if (!Advance(cursor, 0.0, end, loop)) {
                voice.playing = false;
                break;
            }
        }
        if (i == frames) break;

        // At the last frame: the next tap is the first again when looping; a one-shot holds.
        const size_t i0 = static_cast<size_t>(cursor);
        const size_t i1 = i0 < last ? i0 + 1 : (loop ? 0 : last);
        MixFrame<CHANNELS>(samples, i0, i1, static_cast<float>(cursor - static_cast<double>(i0)), g, out + 2 * i);
        ++i;
        if (!Advance(cursor, step, end, loop)) {
            voice.playing = false;
            break;
        }
    }
    voice.cursor = cursor;
}

}  // namespace

float DistanceAttenuation(float distance, float minDistance, float maxDistance) {
    if (!(distance <= maxDistance)) return 0.0f;  // also a NaN position
    const float minD = minDistance > MIN_DISTANCE_FLOOR ? minDistance : MIN_DISTANCE_FLOOR;
    return minD / std::max(minD, distance);
}

void MixVoices(std::span<AudioVoice> voices, const AudioMixer* mixer, const Listener& listener,
               float* outInterleavedStereo, size_t frames, int outRate) {
    if (!outInterleavedStereo || frames == 0) return;
    float* out = outInterleavedStereo;
    std::fill(out, out + frames * 2, 0.0f);
    if (outRate <= 0) return;

    for (AudioVoice& voice : voices) {
        if (!voice.playing) continue;
        const AudioClip* clip = voice.clip.get();
        if (!clip || clip->FrameCount() == 0) {
            voice.playing = false;
            continue;
        }
        const size_t clipFrames = clip->FrameCount();
        const double end = static_cast<double>(clipFrames);
        if (!std::isfinite(voice.cursor) || voice.cursor < 0.0) voice.cursor = 0.0;
        if (!Advance(voice.cursor, 0.0, end, voice.loop)) {
            voice.playing = false;
            continue;
        }

        const float pitch = voice.pitch > 0.0f ? std::min(voice.pitch, MAX_PITCH) : 0.0f;
        const double step = static_cast<double>(pitch) * clip->SampleRate() / outRate;
        const ChannelGains gains = ComputeGains(voice, mixer, listener, clip->Channels());
        if (gains.Silent()) {
            // Nothing to hear, but time still passes for it.
            if (!Advance(voice.cursor, step * static_cast<double>(frames), end, voice.loop)) voice.playing = false;
            continue;
        }
        const float* samples = clip->Samples().data();
        if (clip->Channels() == 1) {
            Render<1>(voice, samples, clipFrames, step, gains, out, frames);
        } else {
            Render<2>(voice, samples, clipFrames, step, gains, out, frames);
        }
    }

    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
