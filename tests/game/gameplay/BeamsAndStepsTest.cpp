/*
 * Checks two components that work by elapsed time: one that returns spent beams to an object pool
 * and one that plays step sounds while a character moves. The beam tests take copies from the
 * pool, let time pass and look at whether the copy is active and how many copies wait. The sound
 * tests spawn a walker, give it move input and work out from the timer and clip index on which
 * frames a sound began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/gameplay/LineRendererPooler.h"
#include "game/gameplay/MovementAudio.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/MuzzleFlash.h"
#include "packages/character/ObjectPool.h"
#include "tests/game/gameplay/FightFixture.h"

using namespace engine;

namespace {

class BeamPoolerTest : public gametest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        // The pooler sits on the root and the fading part on the child, so the line can go dark
        // while the beam itself stays active until the next check.
        beam_ = Template::FromText(R"({"root": {"name": "Beam", "components": [{"type": "LineRendererPooler", "_destroyAfterSec": 0.5}],
            "children": [{"name": "Line", "components": [{"type": "LineRenderer"}, {"type": "MuzzleFlash"}]}]}})",
                                   "Beam.json");
    }
    // A beam from the pool: the pooler checks every half second; the beam's own part fades after
    // `beamSeconds` (0: stays until hidden).
    SceneObject* Beam(float beamSeconds) {
        SceneObject* beam = character::ObjectPool::Get(beam_, Vector3(), Quaternion::Identity());
        // Set on every call because a copy from the pool may still have the duration of its last
        // use.
        beam->Find("Line")->GetComponent<character::MuzzleFlash>()->duration = beamSeconds;
        return beam;
    }
    size_t Waiting() const { return character::ObjectPool::AvailableCount(beam_); }

    std::shared_ptr<Template> beam_;
};

TEST_F(BeamPoolerTest, ASpentBeamGoesBackToThePoolAtTheNextCheckAndAShowingOneIsCheckedAgain) {
    SceneObject* fading = Beam(0.2f);
    EXPECT_TRUE(fading->GetComponent<game::LineRendererPooler>()->CheckPending());
    // The line fades at 0.2 s and the check comes at 0.5 s, so 0.45 s falls between the two.
    Seconds(0.45);
    EXPECT_FALSE(fading->Find("Line")->ActiveSelf());  // spent, but not checked yet
    EXPECT_TRUE(fading->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(fading->ActiveSelf());
    EXPECT_EQ(Waiting(), 1u);

    SceneObject* lasting = Beam(0.0f);
    EXPECT_EQ(lasting, fading);  // the copy that came back
    EXPECT_EQ(Waiting(), 0u);
    // This copy came back with its line switched off by the earlier fade, so the line is shown
    // again by hand.
    lasting->Find("Line")->SetActive(true);
    Seconds(1.6);
    EXPECT_TRUE(lasting->ActiveSelf());  // three checks found it showing
    lasting->Find("Line")->GetComponent<character::MuzzleFlash>()->Hide();
    // The checks run at 0.5 s steps, so the one at 2.0 s falls within 1.6 + 0.5 = 2.1 s.
    Seconds(0.5);
    EXPECT_FALSE(lasting->ActiveSelf());
    EXPECT_EQ(Waiting(), 1u);
}

TEST_F(BeamPoolerTest, DisablingCancelsTheCheckAndAPauseHoldsIt) {
    SceneObject* beam = Beam(0.1f);
    auto* pooler = beam->GetComponent<game::LineRendererPooler>();
    pooler->SetEnabled(false);
    EXPECT_FALSE(pooler->CheckPending());
    // Long enough for two checks. The line has faded after 0.1 s, so a check still running would
    // have returned the beam.
    Seconds(1.0);
    EXPECT_TRUE(beam->ActiveSelf());
    EXPECT_EQ(Waiting(), 0u);

    // Enabling starts a new check, which the slowed time below then holds up.
    pooler->SetEnabled(true);
    // At this scale two seconds advance the game by 0.0000002 s, next to nothing against a wait of
    // half a second.
    Time::SetTimeScale(1e-7f);
    Seconds(2.0);
    EXPECT_TRUE(beam->ActiveSelf());
    Time::SetTimeScale(1.0f);
    Seconds(0.55);
    EXPECT_FALSE(beam->ActiveSelf());
}

class MovementAudioTest : public gametest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        for (const char* clip : {"step_a", "step_b", "step_c"}) WriteClip(std::string("sounds/") + clip + ".wav", 0.3);
    }
    // A character that walks (or runs) forward when told to, with step sounds of three clips.
    SceneObject* Walker(const std::string& audio) {
        // `audio` is pasted in as the last fields of the component, so it must not be empty. The
        // source does not play on awake, which leaves the step component as the one to start
        // sounds.
        SceneObject* o = Spawn(R"({"root": {"name": "Walker", "components": [
            {"type": "CharacterLocomotion", "walkSpeed": 2, "runSpeed": 5}, {"type": "AnimationParameterTable"}, {"type": "AudioSource", "playOnAwake": false},
            {"type": "MovementAudio", "_audioSource": "Walker", )" + audio + "}]}}");
        // The helpers act on the walker spawned last, so a second call moves them away from the
        // first.
        locomotion_ = o->GetComponent<character::CharacterLocomotion>();
        steps_ = o->GetComponent<game::MovementAudio>();
        return o;
    }
    void Walk(bool run) {
        locomotion_->SetMoveInput(Vector2(0, 1));
        locomotion_->SetRunning(run);
    }
    void Halt() { locomotion_->SetMoveInput(Vector2(0, 0)); }
    // Runs `frames` frames and gives the frames on which a sound started, counted from 1, with
    // the clip each time.
    std::vector<std::pair<int, int>> Listen(int frames) {
        std::vector<std::pair<int, int>> heard;
        for (int i = 1; i <= frames; ++i) {
            // Read before the frame, since afterwards the index already points to the next clip.
            const int before = steps_->PlayIndex();
            // A timer at 0 is not enough, because it is also 0 while standing still. A start needs
            // a timer that was running before or an index that moved, as with the very first
            // sound.
            const float timer = steps_->AudioTimer();
            Frame();
            // Each sound sets the timer back to 0 and moves on to the next clip.
            if (steps_->AudioTimer() == 0.0f && (timer > 0.0f || steps_->PlayIndex() != before)) heard.emplace_back(i, before);
        }
        return heard;
    }

    character::CharacterLocomotion* locomotion_ = nullptr;
    game::MovementAudio* steps_ = nullptr;
};

constexpr const char* THREE_CLIPS = R"("_movementClips": ["sounds/step_a.wav", "sounds/step_b.wav", "sounds/step_c.wav"])";

TEST_F(MovementAudioTest, StepsComeEveryClipPlusThePauseAndSoonerWhileRunningInOrder) {
    struct Case {
        bool run;
        int interval;  // frames between two sounds: (0.3 s clip + 0.2 s) less 0.4 s while running
    };
    // At 60 frames a second, walking gives 0.5 s or 30 frames, and running gives 0.5 - 0.4 = 0.1 s
    // or 6 frames.
    for (const Case c : {Case{false, 30}, Case{true, 6}}) {
        SceneObject* walker = Walker(THREE_CLIPS);
        Frame(1);
        Walk(c.run);
        // Room for six full intervals, so at least six sounds fit even if the first comes a frame
        // late.
        const auto heard = Listen(c.interval * 6 + 2);
        ASSERT_GE(heard.size(), 6u) << (c.run ? "running" : "walking");
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(heard[i].second, static_cast<int>(i % 3)) << "clip of sound " << i;
            if (i > 0) {
                // One frame of tolerance, as the wait is summed from float frame times.
                EXPECT_NEAR(heard[i].first - heard[i - 1].first, c.interval, 1) << (c.run ? "running" : "walking") << ", sound " << i;
            }
        }
        // The next case spawns an object of the same name, which its audio source is looked up by.
        World::Get().DestroyImmediate(walker);
    }
}

TEST_F(MovementAudioTest, StoppingResetsTheWaitSoTheNextStepComesOnTheFirstMovingFrame) {
    Walker(THREE_CLIPS);
    Frame(1);
    Walk(false);
    // Ten frames are well short of the 30 between steps, so exactly one sound fits.
    auto heard = Listen(10);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_LE(heard[0].first, 2);  // the first moving frame (the locomotion moves before the ability looks)
    Halt();
    Frame(3);
    EXPECT_EQ(steps_->AudioTime(), 0.0f);
    Walk(false);
    // Without the reset about half of the 30 frames would still be left to wait, and three frames
    // would bring no sound.
    heard = Listen(3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_LE(heard[0].first, 2);
}

TEST_F(MovementAudioTest, RandomClipsStayInRangeAndNoClipsMeansSilence) {
    Walker(std::string(THREE_CLIPS) + R"(, "_randomClip": true, "_volumeMin": 0.6, "_volumeMax": 0.6)");
    Frame(1);
    Walk(true);
    // Running gives a sound about every 6 frames, so 200 frames draw a clip some thirty times.
    for (int i = 0; i < 200; ++i) {
        Frame();
        EXPECT_GE(steps_->PlayIndex(), 0);
        EXPECT_LT(steps_->PlayIndex(), 3);
    }
    SceneObject* silent = Walker(R"("_movementClips": [])");
    Frame(1);
    Walk(false);
    // Time for two walking steps, had there been clips to play.
    Frame(60);
    EXPECT_EQ(steps_->PlayIndex(), 0);
    EXPECT_FALSE(silent->GetComponent<AudioSource>()->IsPlaying());
}

}  // namespace
