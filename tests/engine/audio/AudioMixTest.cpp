/*
 * Feeds hand-built voices to MixVoices and compares the interleaved stereo output, the cursors and
 * the playing flags with values worked out in the tests. The helpers build clips whose samples are
 * easy to predict: a constant shows what gain was applied, a ramp shows which source position was
 * read. Mix runs one block and changes the voices it is given, so a second call on the same vector
 * continues where the first stopped. The hand-picked cases are backed by a randomized comparison
 * with a slow reference loop.
 */
#include "engine/audio/AudioMix.h"

#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace engine {
namespace {

// This is both the output rate given to MixVoices and the default clip rate, so at pitch 1 a
// helper clip advances exactly one source frame per output frame.
constexpr int RATE = 48000;

// The level is the same at any cursor position, so the output depends on gain, pan and clamping
// alone. Samples are interleaved, hence frames * channels values.
std::shared_ptr<const AudioClip> Constant(float value, size_t frames, int channels = 1, int rate = RATE) {
    return AudioClip::FromSamples("constant", std::vector<float>(frames * channels, value), channels, rate);
}

// Sample i holds i * scale, so any output value tells which source position was read.
std::shared_ptr<const AudioClip> Ramp(size_t frames, float scale, int rate = RATE) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i) * scale;
    return AudioClip::FromSamples("ramp", std::move(s), 1, rate);
}

// Fields not set here keep their defaults, and the tests rely on that: cursor at 0, pitch and
// volume at 1, no looping and no placement in space.
AudioVoice Playing(std::shared_ptr<const AudioClip> clip) {
    AudioVoice v;
    v.clip = std::move(clip);
    v.playing = true;
    return v;
}

// The voices come in by non-const reference because MixVoices moves their cursors and clears their
// playing flags, which callers inspect afterwards. With no mixer, no group gain is applied.
std::vector<float> Mix(std::vector<AudioVoice>& voices, size_t frames, const AudioMixer* mixer = nullptr,
                       const Listener& listener = {}) {
    std::vector<float> out(frames * 2, 123.0f);  // MixVoices must overwrite, not add
    MixVoices(voices, mixer, listener, out.data(), frames, RATE);
    return out;
}

TEST(AudioMix, MutedGroupIsSilentWhileAnotherGroupStillSounds) {
    AudioMixer mixer;
    std::string error;
    ASSERT_TRUE(AudioMixer::LoadFromText(R"({
      "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "Sfx", "parent": "Master"}],
      "exposed": {"MusicVolume": "Music"}})",
                                         "mixer", mixer, error))
        << error;
    // This lies below the -80 dB floor, where the gain is exactly zero and not merely tiny, so the
    // silence checks can compare with == instead of a tolerance.
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -106.0f));

    AudioVoice music = Playing(Constant(0.5f, 4800));
    music.group = mixer.FindGroup("Music");
    music.loop = true;
    AudioVoice sfx = Playing(Ramp(4800, 1.0f / 8000));
    sfx.group = mixer.FindGroup("Sfx");

    // Each vector holds copies of the voices, so every mix in this test starts from cursor 0 and
    // the two results compared below cover the same source frames.
    std::vector<AudioVoice> musicOnly{music};
    for (float s : Mix(musicOnly, 512, &mixer)) ASSERT_EQ(s, 0.0f);
    EXPECT_DOUBLE_EQ(musicOnly[0].cursor, 512.0);  // muted music keeps time

    std::vector<AudioVoice> both{music, sfx};
    std::vector<AudioVoice> sfxOnly{sfx};
    const std::vector<float> mixed = Mix(both, 512, &mixer);
    // Exact equality holds only if the muted voice adds nothing at all to the sum.
    EXPECT_EQ(mixed, Mix(sfxOnly, 512, &mixer));
    // At pitch 1, output frame 400 reads ramp sample 400, which is 400 / 8000 = 0.05. Index 800 is
    // its left channel and 801 its right; a mono clip feeds both.
    EXPECT_FLOAT_EQ(mixed[2 * 400], 400.0f / 8000);
    EXPECT_FLOAT_EQ(mixed[2 * 400 + 1], 400.0f / 8000);
}

TEST(AudioMix, OneShotStopsAtItsEndAndLoopWraps) {
    // Pitch 4 steps past the last frame in one go, which must wrap or stop just the same.
    for (float pitch : {1.0f, 4.0f}) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << " loop " << loop);
            std::vector<AudioVoice> voices{Playing(Ramp(10, 0.1f))};
            voices[0].loop = loop;
            voices[0].pitch = pitch;
            const std::vector<float> out = Mix(voices, 25);
            const size_t step = static_cast<size_t>(pitch);
            // This division rounds up. At pitch 4 it gives (10 + 3) / 4 = 3: frames 0, 1 and 2
            // read samples 0, 4 and 8, and frame 3 would read 12, past the end. At pitch 1 it
            // gives 10.
            const size_t heard = (10 + step - 1) / step;  // frames before a one-shot runs out
            for (size_t i = 0; i < 25; ++i) {
                const size_t read = i * step;
                // A looping voice keeps its overshoot when it wraps: at pitch 4, frame 3 reads 12
                // % 10 = 2 and so expects 0.2. Restarting at 0 would fail here.
                const float expected = loop ? static_cast<float>(read % 10) * 0.1f
                                            : (i < heard ? static_cast<float>(read) * 0.1f : 0.0f);
                ASSERT_NEAR(out[2 * i], expected, 1e-6f) << "frame " << i;
            }
            EXPECT_EQ(voices[0].playing, loop);
            // After 25 frames a loop stands at 25 % 10 = 5 for pitch 1 and 100 % 10 = 0 for pitch
            // 4. A finished one-shot is parked on the clip length, however far the last step
            // overshot.
            EXPECT_DOUBLE_EQ(voices[0].cursor, loop ? static_cast<double>(25 * step % 10) : 10.0);
        }
    }
    // A stopped voice stays silent on the next block.
    std::vector<AudioVoice> voices{Playing(Ramp(10, 0.1f))};
    // Sixteen frames outrun the ten-frame clip, so this call leaves the voice stopped. Its output
    // is dropped; only the changed voice matters to the next call.
    Mix(voices, 16);
    for (float s : Mix(voices, 16)) ASSERT_EQ(s, 0.0f);
}

// The source advances by pitch * clip rate / output rate for each output frame. The final cursor
// checks the total advance, and one sample from the middle checks the position read there.
TEST(AudioMix, PitchAndRateSetHowFastTheClipIsRead) {
    std::vector<AudioVoice> voices{Playing(Ramp(1000, 0.001f))};
    voices[0].pitch = 2.0f;
    std::vector<float> out = Mix(voices, 100);
    EXPECT_DOUBLE_EQ(voices[0].cursor, 200.0);
    // At two source frames per output frame, frame 30 reads sample 60, which holds 0.060.
    EXPECT_FLOAT_EQ(out[2 * 30], 0.060f);

    // Half-rate clip at normal pitch: half a frame per output frame, interpolated between.
    voices = {Playing(Ramp(1000, 0.001f, RATE / 2))};
    out = Mix(voices, 100);
    EXPECT_DOUBLE_EQ(voices[0].cursor, 50.0);
    // Frame 31 falls on source position 15.5, halfway between 0.015 and 0.016. An even frame would
    // land on a whole sample and prove nothing about interpolation.
    EXPECT_FLOAT_EQ(out[2 * 31], 0.0155f);

    // Both together cancel out.
    voices = {Playing(Ramp(1000, 0.001f, RATE / 2))};
    voices[0].pitch = 2.0f;
    out = Mix(voices, 100);
    EXPECT_DOUBLE_EQ(voices[0].cursor, 100.0);
    EXPECT_FLOAT_EQ(out[2 * 77], 0.077f);
}

// The mixer's fast path must agree with the plain reading of the rules: one frame at a time,
// linear interpolation, the frame after the last is the first when looping and the last itself
// otherwise, stop once the cursor passes the end.
TEST(AudioMix, MatchesAFrameByFrameReference) {
    // The fixed seed makes a failing round repeatable with the same standard library, and the
    // traced round number tells which one it was.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const int rates[] = {8000, 22050, 44100, 48000, 96000};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int channels = 1 + static_cast<int>(rng() % 2);
        // Lengths run from 1 to 60 frames. A one-frame clip is the tightest case, since its only
        // frame is also its own successor, looping or not.
        const size_t clipFrames = 1 + rng() % 60;
        std::vector<float> samples(clipFrames * channels);
        // Samples stay within 0.4 of zero, so the output clamp never acts and the reference can
        // leave it out.
        for (float& x : samples) x = unit(rng) * 0.4f;
        AudioVoice v = Playing(AudioClip::FromSamples("r", samples, channels, rates[rng() % 5]));
        v.loop = rng() % 2 == 0;
        v.pitch = 0.05f + 6.0f * (unit(rng) + 1.0f) / 2.0f;
        v.cursor = (unit(rng) + 1.0f) / 2.0f * static_cast<double>(clipFrames);
        const size_t frames = 1 + rng() % 300;

        std::vector<float> expected(frames * 2, 0.0f);
        // The reference advances its own cursor and flag, so v reaches MixVoices below still in
        // its starting state.
        double cursor = v.cursor;
        bool playing = true;
        // For example, pitch 3 on an 8000 Hz clip gives 3 * 8000 / 48000 = 0.5 source frames per
        // output frame.
        const double step = static_cast<double>(v.pitch) * v.clip->SampleRate() / RATE;
        const double end = static_cast<double>(clipFrames);
        for (size_t i = 0; i < frames && playing; ++i) {
            const size_t i0 = static_cast<size_t>(cursor);
            const size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.loop ? 0 : i0);
            const double frac = cursor - static_cast<double>(i0);
            for (int c = 0; c < 2; ++c) {
                const int from = channels == 1 ? 0 : c;
                const double a = samples[i0 * channels + from];
                const double b = samples[i1 * channels + from];
                expected[2 * i + c] = static_cast<float>(a + (b - a) * frac);
            }
            cursor += step;
            if (cursor >= end) {
                if (v.loop) {
                    // One subtraction would not be enough, because a step can be longer than the
                    // whole clip: a step of 12 over 5 frames must land on 2.
                    cursor = std::fmod(cursor, end);
                } else {
                    // Ending the loop leaves the remaining expected samples at the zeros they were
                    // created with.
                    playing = false;
                    cursor = end;
                }
            }
        }

        std::vector<AudioVoice> voices{v};
        const std::vector<float> out = Mix(voices, frames);
        // The tolerance leaves room for rounding differences between the mixer and this
        // double-precision loop.
        for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 1e-4f) << "sample " << i;
        EXPECT_EQ(voices[0].playing, playing);
        EXPECT_NEAR(voices[0].cursor, cursor, 1e-4);
    }
}

TEST(AudioMix, PlacedVoicesFadeWithDistance) {
    struct Case {
        float distance;
        float gain;
    };
    // minDistance 2, maxDistance 50: 2 / max(2, d), cut beyond 50.
    const Case cases[] = {{0.0f, 1.0f}, {1.0f, 1.0f},  {2.0f, 1.0f},   {4.0f, 0.5f},
                          {8.0f, 0.25f}, {50.0f, 0.04f}, {50.5f, 0.0f}, {1000.0f, 0.0f}};
    // The listener stands away from the origin, so a distance measured from the world origin
    // instead of from the listener would give wrong gains.
    Listener listener;
    listener.position = {10.0f, 1.0f, -3.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        AudioVoice v = Playing(Constant(0.5f, 256));
        v.spatialBlend = 1.0f;
        v.minDistance = 2.0f;
        v.maxDistance = 50.0f;
        // Straight ahead, along neither ear, so only distance matters.
        v.position = {listener.position.x, listener.position.y, listener.position.z - c.distance};
        std::vector<AudioVoice> voices{v};
        const std::vector<float> out = Mix(voices, 8, nullptr, listener);
        // At distance 8 the gain is 2 / 8 = 0.25, so the 0.5 clip comes out as 0.125 in both ears.
        EXPECT_NEAR(out[0], 0.5f * c.gain, 1e-6f);
        EXPECT_NEAR(out[1], 0.5f * c.gain, 1e-6f);
    }
}

TEST(AudioMix, PanFollowsTheListenersRightAndBlendsWithFlat) {
    Listener listener;
    // The length of 2 checks that only the direction counts; using the vector as it is would
    // double the pan.
    listener.right = {0.0f, 0.0f, -2.0f};  // turned: right now points down -z, not normalized
    struct Case {
        AudioVec3 position;
        float blend;
        float left;
        float right;
    };
    // At half blend the left ear gets half of the flat 0.5 and half of the placed 0, so 0.25,
    // while the right ear gets 0.5 from both halves. The last source is 900 units away yet
    // unfaded, since a blend of 0 drops distance as well as direction.
    const Case cases[] = {
        {{0.0f, 0.0f, -1.0f}, 1.0f, 0.0f, 0.5f},   // on the right ear
        {{0.0f, 0.0f, 1.0f}, 1.0f, 0.5f, 0.0f},    // on the left ear
        {{0.0f, 0.0f, -1.0f}, 0.5f, 0.25f, 0.5f},  // half flat, half placed
        {{0.0f, 0.0f, 900.0f}, 0.0f, 0.5f, 0.5f},  // flat ignores position entirely
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        AudioVoice v = Playing(Constant(0.5f, 64));
        v.position = c.position;
        v.spatialBlend = c.blend;
        std::vector<AudioVoice> voices{v};
        const std::vector<float> out = Mix(voices, 4, nullptr, listener);
        EXPECT_NEAR(out[0], c.left, 1e-6f);
        EXPECT_NEAR(out[1], c.right, 1e-6f);
    }
}

TEST(AudioMix, StereoClipsKeepTheirChannelsAndTheSumIsClamped) {
    std::vector<float> lr;
    for (int i = 0; i < 16; ++i) lr.insert(lr.end(), {0.25f, -0.5f});
    std::vector<AudioVoice> voices{Playing(AudioClip::FromSamples("lr", lr, 2, RATE))};
    voices[0].volume = 0.5f;
    std::vector<float> out = Mix(voices, 8);
    EXPECT_FLOAT_EQ(out[0], 0.125f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);

    voices = {Playing(Constant(0.8f, 16)), Playing(Constant(0.8f, 16)), Playing(Constant(-0.9f, 16, 2))};
    // A volume above 1 is applied in full, giving -0.9 * 3 = -2.7. The sum of -1.1 is then clamped
    // to -1; clamping each voice first would give 0.8 + 0.8 - 1 = 0.6 instead.
    voices[2].volume = 3.0f;
    out = Mix(voices, 8);
    EXPECT_EQ(out[0], -1.0f);  // 0.8 + 0.8 - 2.7
    voices = {Playing(Constant(0.8f, 16)), Playing(Constant(0.8f, 16))};
    out = Mix(voices, 8);
    for (float s : out) EXPECT_EQ(s, 1.0f);
}

// Each voice breaks one expectation: no clip, NaN and negative settings, a cursor far past the
// end, or not playing. The block must come out silent with the voices left in a usable state.
TEST(AudioMix, NonsenseVoicesAreSkippedNotFollowed) {
    AudioVoice noClip;
    noClip.playing = true;
    AudioVoice wild = Playing(Constant(0.5f, 32));
    wild.cursor = std::nan("");
    wild.pitch = std::nanf("");
    wild.volume = -2.0f;
    AudioVoice past = Playing(Constant(0.5f, 32));
    past.cursor = 1.0e9;
    AudioVoice idle = Playing(Constant(0.5f, 32));
    idle.playing = false;
    std::vector<AudioVoice> voices{noClip, wild, past, idle};
    for (float s : Mix(voices, 16)) ASSERT_EQ(s, 0.0f);
    EXPECT_FALSE(voices[0].playing);
    // The NaN cursor is replaced by 0 and is still there after 16 frames, so the NaN pitch did not
    // move it either.
    EXPECT_DOUBLE_EQ(voices[1].cursor, 0.0);
    EXPECT_FALSE(voices[2].playing);
}

}  // namespace
}  // namespace engine
