/*
 * Runs frames of chosen lengths and checks the rate, the memory figure and the text that the
 * counter shows. The rate is the number of frames in the window divided by their total real time,
 * and its text changes every half second, so frame counts here are picked to land on or just
 * before a refresh. Visibility switches decide which parts reach the overlay text and the labels.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

#include <regex>
#include <string>

#include "engine/core/Time.h"
#include "packages/PackageTypes.h"
#include "packages/fpscounter/FpsCounter.h"
#include "support/EngineFixture.h"

using fpscounter::FpsCounter;

namespace {

class FpsCounterTest : public testsupport::EngineTest {
protected:
    // The object stays inactive until the window size is set, because the counter uses that size
    // when it wakes.
    FpsCounter* Counter(int windowFrames = 60) {
        auto* o = engine::SceneObject::Create("Fps");
        o->SetActive(false);  // so the window is set before it wakes
        auto* counter = o->AddComponent<FpsCounter>();
        counter->windowFrames = windowFrames;
        o->SetActive(true);
        return counter;
    }
};

TEST_F(FpsCounterTest, RateIsFramesOverTheirTotalTimeRefreshedEveryHalfSecond) {
    FpsCounter* counter = Counter();
    // 29 frames of 1/60 s are just short of half a second, so no rate has been worked out yet.
    Frames(29);
    EXPECT_EQ(counter->FpsText(), "-- FPS");
    Frames(1);  // half a second of 1/60 s frames
    EXPECT_EQ(counter->FpsText(), "60 FPS");

    // Ten slow frames (another half second): 40 frames in one second, not the mean of the
    // per-frame rates (50).
    Frames(9, 1.0 / 20.0);
    EXPECT_EQ(counter->FpsText(), "60 FPS");
    Frames(1, 1.0 / 20.0);
    EXPECT_EQ(counter->FpsText(), "40 FPS");

    // Real time: slow motion does not change the rate.
    engine::Time::SetTimeScale(0.1f);
    // 60 frames fill the whole window and push out the earlier ones: 60 frames in 2 s give 30.
    Frames(60, 1.0 / 30.0);
    EXPECT_EQ(counter->FpsText(), "30 FPS");
}

TEST_F(FpsCounterTest, OnlyTheLastWindowOfFramesCounts) {
    FpsCounter* counter = Counter(10);
    Frames(30);
    // The ten slow frames fill the window and also complete the half second needed for a refresh.
    // 10 / 0.5 s is 20; with the fast frames included it would be 40.
    Frames(10, 1.0 / 20.0);
    EXPECT_EQ(counter->FpsText(), "20 FPS");
    EXPECT_NEAR(counter->FramesPerSecond(), 20.0f, 1e-3f);
}

TEST_F(FpsCounterTest, MemoryTextAndVisibility) {
    FpsCounter* counter = Counter();
    EXPECT_TRUE(std::regex_match(counter->MemoryText(), std::regex(R"(\d+\.\d MB)"))) << counter->MemoryText();
    EXPECT_GT(counter->MemoryBytes(), 0u);
    EXPECT_GT(FpsCounter::ResidentMemoryBytes(), 0u);
    // A megabyte here is 1024 * 1024 bytes, shown with one decimal.
    EXPECT_EQ(FpsCounter::FormatMegabytes(static_cast<size_t>(123.4 * 1024 * 1024)), "123.4 MB");
    EXPECT_EQ(FpsCounter::FormatFps(59.6f), "60 FPS");

    Frames(30);
    // The line break appears when both parts are shown; a single part stands alone.
    EXPECT_EQ(counter->OverlayText(), "60 FPS\n" + counter->MemoryText());
    counter->SetFpsVisible(false);
    EXPECT_EQ(counter->OverlayText(), counter->MemoryText());
    counter->SetMemoryVisible(false);
    EXPECT_FALSE(counter->FpsVisible() || counter->MemoryVisible());
    EXPECT_EQ(counter->OverlayText(), "");
}

TEST_F(FpsCounterTest, TheOverlayLabelsShowTheVisibleCounters) {
    FpsCounter* counter = Counter();
    auto* fps = engine::SceneObject::Create("FpsLabel")->AddComponent<engine::Text>();
    auto* memory = engine::SceneObject::Create("MemoryLabel")->AddComponent<engine::Text>();
    counter->fpsLabel.Reset(fps);
    counter->memoryLabel.Reset(memory);
    counter->SetMemoryVisible(false);
    // The first refresh comes at frame 30, so the label has its text by frame 40.
    Frames(40);
    EXPECT_EQ(fps->text, "60 FPS");
    EXPECT_EQ(memory->text, "");
    counter->SetMemoryVisible(true);
    // Another 30 frames pass the next refresh, which fills the memory label.
    Frames(30);
    EXPECT_EQ(memory->text, counter->MemoryText());
}

TEST_F(FpsCounterTest, RegisteredForContent) {
    // This fixture does not register the package types itself, so the test does it before looking
    // one up.
    packages::RegisterBtCompassFpsTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("FpsCounter");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("showFps"), nullptr);
    EXPECT_NE(type->FindField("showMemory"), nullptr);
}

}  // namespace
