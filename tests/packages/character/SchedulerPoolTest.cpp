/*
 * Checks the delayed calls, the object pool and the pooled audio sources that character code
 * shares through static functions. The scheduler tests advance the world in frames of one fixed
 * step, so a delay can be counted in whole steps. The pool and audio tests hand something back, or
 * let it finish, and then ask again to see that the same object returns with its state set afresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "packages/character/AudioManager.h"
#include "packages/character/ObjectPool.h"
#include "packages/character/Scheduler.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

class SchedulerPoolTest : public CharacterTest {
protected:
    // Runs frames until `fixedSteps` fixed steps have run (0.02 s each at 1/50 s frames).
    void FixedSteps(int fixedSteps) {
        // A frame as long as the fixed step runs one fixed step, which keeps the count exact.
        for (int i = 0; i < fixedSteps; ++i) World::Get().Tick(Time::FixedDeltaTime());
    }
};

// With steps of 0.02 s, a delay of 0 runs on step 1, 0.04 on step 2 and 0.1 on step 5. Calls due
// on the same step run in the order they were scheduled.
TEST_F(SchedulerPoolTest, CallsRunOnTheFixedStepTheirDelayEndsOn) {
    std::vector<std::string> ran;
    Scheduler::Schedule(0.0f, [&] { ran.push_back("now"); });
    Scheduler::Schedule(0.1f, [&] { ran.push_back("0.1"); });
    Scheduler::Schedule(0.1f, [&] { ran.push_back("0.1 second"); });
    Scheduler::ScheduleWithArgs(0.04f, nullptr, [&](bool flag, Vector3 v, int n) { ran.push_back(std::to_string(flag) + std::to_string(v.y) + std::to_string(n)); },
                                true, Vector3(0, 2, 0), 7);
    // Even a call without delay waits for the next fixed step and does not run inside Schedule.
    EXPECT_TRUE(ran.empty());
    FixedSteps(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    FixedSteps(1);
    EXPECT_EQ(ran.size(), 2u);
    // The arguments arrive in order: true gives "1", the y of 2 gives "2.000000" and 7 gives "7".
    EXPECT_EQ(ran[1], "12.0000007");
    FixedSteps(2);
    EXPECT_EQ(ran.size(), 2u);  // 0.08 s
    FixedSteps(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "12.0000007", "0.1", "0.1 second"}));
}

TEST_F(SchedulerPoolTest, PausedTimeHoldsCallsAndCancelStopsThem) {
    int ran = 0;
    // The cancelled call adds 100 and the kept one adds 1, so a wrong total shows which of them
    // ran.
    ScheduledEvent cancelled = Scheduler::Schedule(0.05f, [&] { ran += 100; });
    ScheduledEvent kept = Scheduler::Schedule(0.05f, [&] { ++ran; });
    EXPECT_TRUE(Scheduler::IsPending(cancelled));
    Scheduler::Cancel(cancelled);
    EXPECT_FALSE(cancelled.IsValid());
    Scheduler::Cancel(cancelled);  // twice is fine

    // At this scale 120 frames add almost no game time, so the delay of 0.05 s does not run out.
    Time::SetTimeScale(1e-7f);
    Step(120);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(Scheduler::IsPending(kept));
    Time::SetTimeScale(1.0f);
    // Three steps make 0.06 s, the first step end past 0.05 s.
    FixedSteps(3);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(Scheduler::IsPending(kept));

    // A call that reschedules itself with no delay runs once per step, and a call cancelled by an
    // earlier call of the same step does not run.
    int loops = 0;
    std::function<void()> loop = [&] {
        if (++loops < 5) Scheduler::Schedule(0.0f, loop);
    };
    Scheduler::Schedule(0.0f, loop);
    ScheduledEvent victim;
    // The handle is captured by reference because it is filled in on the next line; a copy taken
    // here would still be empty. This call is scheduled before its victim, so it runs first.
    Scheduler::Schedule(0.0f, [&] { Scheduler::Cancel(victim); });
    victim = Scheduler::Schedule(0.0f, [&] { ran += 100; });
    FixedSteps(2);
    // One run per step gives 2 after two steps. Running the new call within the same step would
    // have taken the count to its limit of 5.
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(ran, 1);
}

TEST_F(SchedulerPoolTest, CallsOfADestroyedOwnerAreDropped) {
    auto* owner = SceneObject::Create("Owner");
    int ran = 0;
    Scheduler::Schedule(0.02f, [&] { ++ran; }, owner);
    // The owner goes before the first step, so the call is still waiting when its owner
    // disappears.
    World::Get().DestroyImmediate(owner);
    FixedSteps(3);
    EXPECT_EQ(ran, 0);
}

TEST_F(SchedulerPoolTest, PoolReusesReturnedCopiesAndDestroysStrangers) {
    auto flash = Template::FromText(R"({"root": {"name": "Flash", "scale": [2, 2, 2], "children": [{"name": "Glow"}]}})", "Flash.json");
    SceneObject* first = ObjectPool::Get(flash, Vector3(1, 2, 3), Quaternion::Identity());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Position(), Vector3(1, 2, 3));
    SceneObject* second = ObjectPool::Get(flash, Vector3(), Quaternion::Identity());
    EXPECT_NE(first, second);

    // The changed scale shows that a reused copy gets the template's scale of 2 back.
    first->GetTransform().SetLocalScale(Vector3(9, 9, 9));
    ObjectPool::Return(first);
    ObjectPool::Return(first);  // twice counts once
    EXPECT_FALSE(first->ActiveSelf());
    // Had the second return been stored too, two later callers could be given the same object.
    EXPECT_EQ(ObjectPool::AvailableCount(flash), 1u);

    auto* parent = SceneObject::Create("Muzzle");
    parent->GetTransform().SetPosition(Vector3(0, 5, 0));
    SceneObject* again = ObjectPool::Get(flash, Vector3(0, 5, 0), Quaternion::Identity(), parent);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->Parent(), parent);
    EXPECT_EQ(again->GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(ObjectPool::AvailableCount(flash), 0u);

    // Something the pool never made is destroyed when returned.
    Ref<SceneObject> stranger(SceneObject::Create("Stranger"));
    // The Ref reads empty once its object is destroyed, so it can be tested after the step where a
    // raw pointer could not.
    ObjectPool::Return(stranger.Get());
    Step(1);
    EXPECT_FALSE(stranger);
    EXPECT_EQ(ObjectPool::Get(nullptr, Vector3(), Quaternion::Identity()), nullptr);
}

TEST_F(SchedulerPoolTest, AudioManagerReusesFinishedSourcesAndRoutesThemToTheDefaultGroup) {
    // 480 samples at 48000 a second last 10 ms, well within the three frames stepped below.
    auto clip = AudioClip::FromSamples("blip", std::vector<float>(480, 0.1f), 1, 48000);  // 10 ms
    AudioManager::SetDefaultGroup("Effects");
    AudioSource* a = AudioManager::PlayAtPosition(clip, Vector3(1, 0, 0));
    AudioSource* b = AudioManager::PlayAtPosition(clip, Vector3(2, 0, 0), "Interface");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->outputGroup, "Effects");
    EXPECT_EQ(b->outputGroup, "Interface");
    EXPECT_EQ(a->GetTransform().Position(), Vector3(1, 0, 0));
    Step(3);  // both clips end
    AudioSource* c = AudioManager::PlayAtPosition(clip, Vector3(3, 0, 0));
    EXPECT_TRUE(c == a || c == b);
    EXPECT_EQ(AudioManager::Instance().SourceCount(), 2u);
    // The reused source may be the one that played to "Interface", so the group has to be set
    // again for each clip.
    EXPECT_EQ(c->outputGroup, "Effects");
    EXPECT_EQ(AudioManager::PlayAtPosition(nullptr, Vector3()), nullptr);
    AudioManager::SetDefaultGroup("");
}

}  // namespace
}  // namespace character::testing
