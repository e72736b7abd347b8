/*
 * Times the audio mixer on a synthetic load: generated tones feed a set of voices, and each timed
 * iteration mixes them into one stereo block. Clips, groups and voices are built before the timed
 * loop, so only the mixing is measured.
 */
#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::shared_ptr<const engine::AudioClip> Tone(int channels, int rate, double hz) {
    const size_t frames = static_cast<size_t>(rate) * 2;
    std::vector<float> s(frames * channels);
    // Samples are interleaved, so i / channels is the frame number: in stereo, samples 6 and 7
    // both belong to frame 3 and get the same value.
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.1f * static_cast<float>(std::sin(hz * static_cast<double>(i / channels) / rate));
    return engine::AudioClip::FromSamples("tone", std::move(s), channels, rate);
}

// A busy moment: 32 sounds, mono and stereo, mixed rates and pitches, half of them placed in
// the world, routed through a three-level group tree.
void BM_Mix32VoicesInto1024Frames(benchmark::State& state) {
    engine::AudioMixer mixer;
    std::string error;
    engine::AudioMixer::LoadFromText(R"({"groups": [{"name": "Master", "volume": -3},
        {"name": "Music", "parent": "Master"}, {"name": "Sfx", "parent": "Master"},
        {"name": "Steps", "parent": "Sfx", "volume": -6}]})",
                                     "mixer", mixer, error);
    const int groups[] = {mixer.FindGroup("Music"), mixer.FindGroup("Sfx"), mixer.FindGroup("Steps")};
    const std::shared_ptr<const engine::AudioClip> clips[] = {Tone(1, 44100, 2000), Tone(2, 48000, 1500),
                                                               Tone(1, 22050, 900), Tone(2, 44100, 700)};
    std::vector<engine::AudioVoice> voices(32);
    for (size_t i = 0; i < voices.size(); ++i) {
        engine::AudioVoice& v = voices[i];
        v.clip = clips[i % 4];
        v.playing = true;
        // A block lasts 1024 / 48000 s, about 21 ms, so some 94 blocks use up a two-second clip at
        // pitch 1; without looping, longer runs would time finished voices.
        v.loop = true;
        v.pitch = 0.75f + 0.05f * static_cast<float>(i % 10);
        v.volume = 0.5f;
        v.group = groups[i % 3];
        // Odd voices take clips 1 and 3, so the placed half is exactly the stereo half.
        v.spatialBlend = i % 2 ? 1.0f : 0.0f;
        v.position = {static_cast<float>(i) - 16.0f, 0.0f, -5.0f};
        v.cursor = static_cast<double>(i * 1000);
    }
    engine::Listener listener;
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        engine::MixVoices(voices, &mixer, listener, out.data(), 1024, 48000);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Mix32VoicesInto1024Frames)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
