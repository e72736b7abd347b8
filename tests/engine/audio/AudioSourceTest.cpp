/*
 * Drives audio sources through whole engine frames and judges them by the playing flag and by the
 * loudest sample of the last mix. The fixture installs a mixer with Music and Sfx groups before
 * any source exists, and Source attaches a source routed to one of them. Sound is produced only
 * when Frames advances the engine, so each change to a source or a group is followed by at least
 * one frame before Peak is read. The frame counts assume sixtieths of a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The sine repeats about every 126 samples, far less than one frame's worth, so a mixed block
// reaches nearly the full level wherever it starts.
std::shared_ptr<AudioClip> Tone(float seconds, float level = 0.5f) {
    const int rate = 48000;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = level * std::sin(static_cast<float>(i) * 0.05f);
    return AudioClip::FromSamples("tone", std::move(s), 1, rate);
}

class AudioSourceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto mixer = std::make_shared<AudioMixerAsset>();
        std::string error;
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs with a
        // half-loaded mixer.
        ASSERT_TRUE(AudioMixer::LoadFromText(R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "Sfx", "parent": "Master"}],
                                                 "exposed": {"MusicVolume": "Music", "SfxVolume": "Sfx"}})",
                                             "mixer", mixer->Mixer(), error))
            << error;
        AudioSystem::Get().SetMixer(mixer);
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    // The fields are filled in before AddComponent because the source starts playing when it is
    // attached. The object takes over ownership, so the returned pointer is only for use while
    // that object lives.
    AudioSource* Source(const std::string& group, std::shared_ptr<AudioClip> clip, bool loop) {
        auto* o = SceneObject::Create(group);
        auto s = std::make_unique<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        s->outputGroup = group;
        return static_cast<AudioSource*>(o->AddComponent(std::move(s)));
    }
    // An empty mix gives 0 as well, the same as silence.
    static float Peak() {
        float peak = 0.0f;
        for (float v : AudioSystem::Get().LastMix()) peak = std::max(peak, std::fabs(v));
        return peak;
    }
};

TEST_F(AudioSourceTest, PlaysOnAwakeAndStopsAtTheEndUnlessLooping) {
    AudioSource* once = Source("Sfx", Tone(0.1f), false);
    AudioSource* looping = Source("Music", Tone(0.1f), true);
    EXPECT_TRUE(once->IsPlaying());
    // Three frames are 0.05 s, half of the clip, so both sources are still sounding.
    Frames(3);
    EXPECT_GT(Peak(), 0.1f);
    Frames(6);  // 0.15 s: past the clip's end
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(AudioSourceTest, AMutedGroupIsSilentWhileAnotherStillSounds) {
    AudioSource* music = Source("Music", Tone(2.0f), true);
    // This source is switched off, so anything heard in the mix must come from the music.
    Source("Sfx", Tone(2.0f), true)->SetEnabled(false);
    AudioSystem::Get().Mixer()->SetFloat("MusicVolume", -106.0f);
    Frames(2);
    EXPECT_EQ(Peak(), 0.0f);
    EXPECT_TRUE(music->IsPlaying());  // muted music keeps its place
    AudioSystem::Get().Mixer()->SetFloat("MusicVolume", 0.0f);
    Frames(1);
    EXPECT_GT(Peak(), 0.1f);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndDisabledSourcesFallSilent) {
    AudioSource* s = Source("Sfx", nullptr, false);
    s->PlayOneShot(Tone(0.05f, 0.8f), 0.5f);
    Frames(1);
    // The source has no clip of its own, so the peak is the one-shot alone: 0.8 * 0.5 = 0.4. The
    // margin allows for samples that miss the crest of the wave.
    EXPECT_NEAR(Peak(), 0.4f, 0.02f);
    // Only one of the one-shot's three frames has passed, so the silence that follows comes from
    // disabling the source and not from the clip running out.
    s->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Peak(), 0.0f);
}

// A pause keeps the clip's place: after it, a once-only clip still has its remaining time.
TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
    AudioSource* once = Source("Sfx", Tone(0.1f), false);
    Frames(3);  // 0.05 s in
    once->Pause();
    EXPECT_FALSE(once->IsPlaying());
    Frames(12);  // longer than the clip
    EXPECT_EQ(Peak(), 0.0f);
    once->UnPause();
    EXPECT_TRUE(once->IsPlaying());
    Frames(1);
    EXPECT_GT(Peak(), 0.1f);
    // With the frame above this makes four frames, just over the 0.05 s that remained. Had the
    // clip restarted from the beginning, it would still be playing here.
    Frames(3);  // the other 0.05 s, and it ends
    EXPECT_FALSE(once->IsPlaying());

    once->Pause();  // pausing what is not playing does nothing to undo
    once->UnPause();
    EXPECT_FALSE(once->IsPlaying());
}

}  // namespace
