/*
 * Tests coroutine routines that are started on a component and advanced by the fixture's frames.
 * The routines report progress through references to a test's local log, counter or flag; the test
 * steps a known number of frames and compares. Those locals must outlive every resume, since a
 * coroutine keeps the reference and not a copy.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RoutineTest : public testsupport::EngineTest {
protected:
    Behaviour* owner_ = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner_ = SceneObject::Create("Owner")->AddComponent<testsupport::Probe>();
        // The cast is valid because the component was created as a Probe just above; the field is
        // needed only here, so owner_ keeps the base type.
        static_cast<testsupport::Probe*>(owner_)->logFrames = false;
        TakeEvents();
    }
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("after frame");
    co_await WaitSeconds(0.5);
    log.push_back("after 0.5s");
}

TEST_F(RoutineTest, StartsAtOnceAndResumesOncePerFrame) {
    std::vector<std::string> log;
    RoutineHandle h = owner_->StartRoutine(Steps(log));
    // StartRoutine runs the body up to its first co_await before returning, so this entry exists
    // before any frame has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    // 0.5 s at 60 frames a second: done on the 30th frame after the wait began.
    Frames(29);
    // The wait began on frame 1, so 29 frames make about 0.483 s, one frame short of the half
    // second.
    EXPECT_EQ(log.size(), 2u);
    Frames(1);
    EXPECT_EQ(log.back(), "after 0.5s");
    EXPECT_FALSE(h.IsRunning());
}

Routine Wait(double seconds, bool real, bool& done) {
    if (real) {
        co_await WaitRealSeconds(seconds);
    } else {
        co_await WaitSeconds(seconds);
    }
    done = true;
}

TEST_F(RoutineTest, RealTimeWaitsRunWhileScaledTimeIsPaused) {
    // Not quite zero: 60 frames still move scaled time by about 1e-7 s, far below the 1e-5 limit
    // checked further down.
    Time::SetTimeScale(1e-7f);
    bool scaledDone = false, realDone = false;
    owner_->StartRoutine(Wait(0.5, false, scaledDone));
    owner_->StartRoutine(Wait(0.5, true, realDone));
    Frames(60);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    EXPECT_GT(Time::UnscaledTime(), 0.99);
    EXPECT_LT(Time::GameTime(), 1e-5);
    Time::SetTimeScale(1.0f);
    // Half a second needs 30 frames at normal scale; the extra one leaves room for rounding.
    Frames(31);
    EXPECT_TRUE(scaledDone);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame();
    log.push_back("inner end");
}
Routine Instant(std::vector<std::string>& log) {
    log.push_back("instant");
    // This co_return is what makes the function a coroutine, as it has no other co_ keyword.
    co_return;
}
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Instant(log);
    co_await Inner(log);
    log.push_back("outer end");
}

// A child that never suspends costs no frame, and a parent goes on in the same frame its child
// ends: one frame yields both "inner end" and "outer end".
TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParent) {
    std::vector<std::string> log;
    owner_->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "instant", "inner start"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "instant", "inner start", "inner end", "outer end"}));
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StoppingByHandleDeactivationAndDestruction) {
    int a = 0, b = 0, c = 0;
    RoutineHandle ha = owner_->StartRoutine(Forever(a));
    auto* other = SceneObject::Create("Other")->AddComponent<testsupport::Probe>();
    other->StartRoutine(Forever(b));
    auto* third = SceneObject::Create("Third")->AddComponent<testsupport::Probe>();
    third->StartRoutine(Forever(c));
    Frames(2);
    // One tick at the start plus one for each of the two frames.
    EXPECT_EQ(a, 3);
    owner_->StopRoutine(ha);
    other->Object().SetActive(false);
    World::Get().Destroy(&third->Object());
    Frames(3);
    EXPECT_EQ(a, 3);
    // Deactivation takes effect before the next resume, so b gains nothing, while c gets one more
    // tick from 3 to 4.
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 4);  // resumed once more in the frame it was destroyed
    EXPECT_FALSE(ha.IsRunning());
    // Reactivating does not bring routines back.
    other->Object().SetActive(true);
    Frames(1);
    EXPECT_EQ(b, 3);
    // Zero shows that all three routines have left the scheduler and are not merely paused.
    EXPECT_EQ(World::Get().Routines().RunningCount(), 0u);
}

Routine Until(const bool& flag, bool& done) {
    // The lambda captures the flag by reference, so a change made by the test between frames is
    // seen at a later check.
    co_await WaitUntil([&] { return flag; });
    done = true;
}

TEST_F(RoutineTest, WaitUntilAndDelayedCalls) {
    bool flag = false, done = false;
    owner_->StartRoutine(Until(flag, done));
    Frames(3);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);

    int calls = 0;
    // At 60 frames a second 0.1 s is 6 frames: nothing may have run after 5, and the check after 7
    // leaves one to spare.
    owner_->CallLater(0.1, [&] { ++calls; });
    Frames(5);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
}

Routine Throws() {
    // Suspending first makes the exception surface during a frame and not inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("bad step");
}

TEST_F(RoutineTest, AnErrorStopsOnlyThatRoutine) {
    int ticks = 0;
    owner_->StartRoutine(Throws());
    owner_->StartRoutine(Forever(ticks));
    Frames(3);
    EXPECT_TRUE(log_.Contains("bad step"));
    // One tick at the start plus three frames, so the frame in which the other routine threw still
    // resumed this one.
    EXPECT_EQ(ticks, 4);
}

}  // namespace
