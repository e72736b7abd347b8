/*
 * Checks the sound manager's volume mapping, scene music, one-shot sounds and subtitles switch
 * against a small project written to a temporary folder. SetUp writes a mixer, two tones and four
 * scenes, loads the build list and then creates the manager from a template. That object is kept
 * across scene loads, so its music and its pool of sources carry on while a test moves between
 * scenes. Volumes are read back from the mixer in decibels, and sounds are followed through the
 * sources that play them.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "game/GameTypes.h"
#include "game/settings/SoundManager.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class SoundManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterTypes();
        content_.Write("build.json", R"({"scenes": ["Menu", "TransitionScene", "Quiet", "Other"]})");
        // Sfx and Ambient hang below InGame, while Music and UI hang directly below Master.
        // Lowering InGame therefore silences the first two without touching their own levels and
        // leaves music and interface sounds audible.
        content_.Write("audio/Main.mixer.json", R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "UI", "parent": "Master"},
            {"name": "InGame", "parent": "Master"}, {"name": "Sfx", "parent": "InGame"}, {"name": "Ambient", "parent": "InGame"}],
            "exposed": {"MusicVolume": "Music", "UiMasterVolume": "UI", "InGameMasterVolume": "InGame", "SfxVolume": "Sfx", "AmbientVolume": "Ambient"}})");
        WriteTone("sounds/a.wav");
        WriteTone("sounds/b.wav");
        content_.Write("scenes/Menu.json", R"({"objects": [{"name": "Music", "components": [{"type": "MusicLoader", "_levelMusic": "sounds/a.wav"}]}]})");
        content_.Write("scenes/TransitionScene.json", R"({"objects": []})");
        content_.Write("scenes/Quiet.json", R"({"objects": []})");
        content_.Write("scenes/Other.json", R"({"objects": [{"name": "Music", "components": [{"type": "MusicLoader", "_levelMusic": "sounds/b.wav"}]}]})");
        std::string error;
        ASSERT_TRUE(engine::Scenes::LoadBuildList(error)) << error;
        auto manager = engine::Template::FromText(R"({"root": {"name": "Sound", "components": [{"type": "SoundManager",
            "_masterMixer": "audio/Main.mixer.json", "_hoverButtonSound": "sounds/a.wav", "_buttonTickSound": "sounds/b.wav"}]}})",
                                                  "sound");
        engine::SceneObject* o = engine::Instantiate(*manager);
        // Without this the first scene load would destroy the manager, and sound_ would point to a
        // component that is gone.
        engine::KeepAcrossLoads(o);
        sound_ = o->GetComponent<SoundManager>();
        ASSERT_TRUE(sound_->MasterMixer());
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    // Makes one second of a constant signal: 48000 samples on one channel at 48000 samples a
    // second. The ASSERT leaves only this helper, not the SetUp that calls it.
    void WriteTone(const std::string& path) {
        auto clip = engine::AudioClip::FromSamples("t", std::vector<float>(48000, 0.25f), 1, 48000);
        std::string error;
        std::filesystem::create_directories((content_.Root() / path).parent_path());
        ASSERT_TRUE(engine::AudioClip::WriteWav((content_.Root() / path).string(), *clip, error)) << error;
    }
    float Param(const char* name) {
        float dB = 0;
        EXPECT_TRUE(sound_->MasterMixer()->GetFloat(name, dB));
        return dB;
    }
    void LoadScene(const char* name) {
        engine::Scenes::Load(name);
        Frames(1);
    }
    testsupport::TempContent content_;
    SoundManager* sound_ = nullptr;
};

TEST_F(SoundManagerTest, LevelsMapToDecibels) {
    // The mapping is 20 * log10(level) with the level held between 0.000005 and 1. So 0 and -1
    // both give about -106.02 instead of minus infinity, and 2 gives 0 instead of a boost.
    const std::pair<float, float> cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0001f, -80.0f},
                                             {0.0f, -106.0206f}, {-1.0f, -106.0206f}, {2.0f, 0.0f}};
    for (auto [level, dB] : cases) EXPECT_NEAR(SoundManager::GetRemappedVolume(level), dB, 1e-3f) << level;

    sound_->SetSfxVolume(0.5f);
    EXPECT_NEAR(Param("SfxVolume"), -6.0206f, 1e-3f);
    EXPECT_NEAR(Param("UiMasterVolume"), -6.0206f, 1e-3f);
    sound_->SetMusicVolume(0.1f);
    sound_->MuteInGameAudio();
    EXPECT_NEAR(Param("InGameMasterVolume"), -106.0206f, 1e-3f);
    EXPECT_NEAR(Param("SfxVolume"), -6.0206f, 1e-3f);  // the levels stay as they were
    sound_->UnMuteInGameAudio();
    EXPECT_NEAR(Param("InGameMasterVolume"), 0.0f, 1e-3f);
    EXPECT_NEAR(Param("MusicVolume"), -20.0f, 1e-3f);
}

TEST_F(SoundManagerTest, MusicFollowsTheScenesMusicLoader) {
    LoadScene("Menu");
    engine::AudioSource* music = sound_->MusicSource();
    ASSERT_TRUE(music->IsPlaying());
    auto first = music->clip;
    // Lets the clip advance, so that the later comparison of playback times can tell music that
    // went on from music that was started again.
    Frames(30);
    float before = music->PlaybackTime();
    LoadScene("TransitionScene");  // no loader: the music goes on
    EXPECT_TRUE(music->IsPlaying());
    LoadScene("Menu");  // the same clip: not restarted
    EXPECT_EQ(music->clip, first);
    EXPECT_GT(music->PlaybackTime(), before);
    LoadScene("Other");  // another clip: restarted with it
    EXPECT_NE(music->clip, first);
    EXPECT_LT(music->PlaybackTime(), 0.1f);
    LoadScene("Quiet");  // no loader, not the transition: silence
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundManagerTest, OneShotsCycleThroughFiveSourcesAndDefaultToTheEffectsGroup) {
    std::string error;
    auto clip = engine::Assets::Load<engine::AudioClip>("sounds/a.wav", error);
    // Six plays on five sources use 0, 1, 2, 3, 4 and then 0 again, which leaves the index at 1.
    // The calls below continue from there on sources 1, 2 and 3.
    for (int i = 0; i < 6; ++i) sound_->PlayAudioClip(clip);
    EXPECT_EQ(sound_->CurrentAudioSourceIndex(), 1);
    EXPECT_EQ(sound_->PoolSource(0)->outputGroup, "Sfx");
    // Source 0 was started again by the sixth play, so it cannot be further along than source 1.
    // The small margin allows for both being at the same time.
    EXPECT_LT(sound_->PoolSource(0)->PlaybackTime(), sound_->PoolSource(1)->PlaybackTime() + 1e-6f);
    sound_->PlayHoverSfx();
    EXPECT_EQ(sound_->PoolSource(1)->outputGroup, "UI");
    EXPECT_EQ(sound_->PoolSource(1)->clip, clip);
    sound_->PlayButtonTickSfx();
    EXPECT_EQ(sound_->PoolSource(2)->outputGroup, "UI");
    EXPECT_NE(sound_->PoolSource(2)->clip, clip);
    sound_->PlayAudioClip(clip, engine::Vector3(1, 2, 3), true);

    EXPECT_FLOAT_EQ(sound_->PoolSource(3)->spatialBlend, 1.0f);
    // The position given to the clip moves the manager's own object, not just the source that
    // plays it.
    EXPECT_TRUE(engine::Approximately(sound_->GetTransform().Position(), engine::Vector3(1, 2, 3)));
}

// The subtitles switch is held in memory only: off at every start until the options turn it on.
TEST_F(SoundManagerTest, SubtitlesAreOffUntilTurnedOn) {
    EXPECT_FALSE(sound_->SubtitlesEnabled());
    sound_->SetSubtitles(true);
    EXPECT_TRUE(sound_->SubtitlesEnabled());
}

}  // namespace
