#include "packages/inputmap/UiInputFeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "InputMapFixture.h"

namespace inputmap::testing {
namespace {

using engine::InputDevices;
using engine::Key;

class RecordingSink final : public UiNavigationSink {
public:
    struct Call {
        std::string what;
        double time;
    };
    void Navigate(int dx, int dy) override {
        calls.push_back({"nav " + std::to_string(dx) + "," + std::to_string(dy), engine::Time::RealTimeSinceStart()});
    }
    void Submit() override { calls.push_back({"submit", engine::Time::RealTimeSinceStart()}); }
    void Cancel() override { calls.push_back({"cancel", engine::Time::RealTimeSinceStart()}); }

    std::vector<Call> calls;
};

class UiInputFeedTest : public InputMapFixture {
protected:
    void Step(double seconds = 0.05) {
        Frame(seconds);
        feed.Update();
    }

    RecordingSink sink;
    UiInputFeed feed{player(), &sink};
};

TEST_F(UiInputFeedTest, HeldDirectionRepeatsOnRealTimeWhilePaused) {
    engine::Time::SetTimeScale(1e-7f);  // the game's pause
    InputDevices::QueueKey(Key::DownArrow, true);
    for (int i = 0; i < 20; ++i) Step(0.05);  // 1 s of real time, almost none of game time
    InputDevices::QueueKey(Key::DownArrow, false);
    Step(0.05);
    Step(0.5);

    // Pressed at 0.05: a step at once, then after 0.5 s, then every 0.1 s.
    const std::vector<double> expected = {0.05, 0.55, 0.65, 0.75, 0.85, 0.95};
    ASSERT_EQ(sink.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sink.calls[i].what, "nav 0,-1");
        EXPECT_NEAR(sink.calls[i].time, expected[i], 1e-6) << i;
    }
}

TEST_F(UiInputFeedTest, NewDirectionStepsAtOnceAndRestartsTheDelay) {
    InputDevices::QueueKey(Key::D, true);
    Step();
    Step();
    InputDevices::QueueKey(Key::W, true);  // both: one axis only, vertical on a tie
    Step();
    Step();
    InputDevices::QueueKey(Key::W, false);
    Step();
    ASSERT_EQ(sink.calls.size(), 3u);
    EXPECT_EQ(sink.calls[0].what, "nav 1,0");
    EXPECT_EQ(sink.calls[1].what, "nav 0,1");
    EXPECT_EQ(sink.calls[2].what, "nav 1,0");

    // One long frame gives one step, not a burst to catch up.
    sink.calls.clear();
    Step(2.0);
    Step(0.01);
    EXPECT_EQ(sink.calls.size(), 1u);
}

// An options screen may tune the timing; nonsense values are held at 0.01 s, so a held
// direction steps once a frame at most instead of never or in bursts.
TEST_F(UiInputFeedTest, RepeatTimingCanBeTunedAndIsHeldAboveZero) {
    struct Case {
        float delay;
        float rate;
        std::vector<double> steps;  // press at 0.05, release at 0.6
    };
    const Case cases[] = {
        {0.2f, 0.25f, {0.05, 0.25, 0.5}},
        {0.0f, -1.0f, {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        engine::Time::Reset();
        RecordingSink recorded;
        UiInputFeed tuned{player(), &recorded};
        tuned.SetRepeatDelay(c.delay);
        tuned.SetRepeatRate(c.rate);
        InputDevices::QueueKey(Key::DownArrow, true);
        for (int i = 0; i < 12; ++i) {
            Frame(0.05);
            tuned.Update();
        }
        InputDevices::QueueKey(Key::DownArrow, false);
        Frame(0.05);
        tuned.Update();
        ASSERT_EQ(recorded.calls.size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_NEAR(recorded.calls[i].time, c.steps[i], 1e-6) << i;
    }
}

TEST_F(UiInputFeedTest, SubmitAndCancelOnPress) {
    InputDevices::QueueKey(Key::Return, true);
    InputDevices::QueueKey(Key::Backspace, true);
    Step();
    Step();  // held: no second call
    ASSERT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[0].what, "submit");
    EXPECT_EQ(sink.calls[1].what, "cancel");

    feed.SetSink(nullptr);  // no UI listening: nothing to call, nothing breaks
    InputDevices::QueueKey(Key::Return, false);
    InputDevices::QueueKey(Key::Return, true);
    Step();
    EXPECT_EQ(sink.calls.size(), 2u);
}

}  // namespace
}  // namespace inputmap::testing
