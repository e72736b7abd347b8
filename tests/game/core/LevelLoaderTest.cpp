/*
 * Checks the timed load through the transition scene: its length, its panel, its refusal of a
 * second request and its end when the target does not exist. A test starts a scene, asks the
 * loader for a build index and runs frames while watching the active scene and the panel's bar.
 * The bar has two sources, the reported progress and a slow creep of its own, and one test drives
 * a panel without the loader to tell them apart.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "game/GameFixture.h"
#include "game/core/EventManager.h"

using namespace game;

namespace {

class LevelLoaderTest : public gametest::GameTest {
protected:
    // Valid only once a scene has been started, as the instance is dereferenced unchecked. Bar
    // needs a load to have been asked for as well, since it goes through the panel.
    static LevelLoader& Loader() { return *LevelLoader::Instance(); }
    static float Bar() { return Loader().CurrentLoadingPanel()->BarValue(); }
};

TEST_F(LevelLoaderTest, ALoadTakesFiveAndAHalfSecondsWithTheBarFullForTheLastHalf) {
    Start("Level1");
    const double start = engine::Time::GameTime();
    Loader().LoadLevel(7);
    LoadingPanel* panel = Loader().CurrentLoadingPanel();
    // The panel is up as soon as LoadLevel returns; no frame has run yet.
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsActive());
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    EXPECT_TRUE(Loader().IsLoading());
    Frame();
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "TransitionScene");

    // During the transition waits only the creep moves the bar.
    Seconds(4.9);
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "TransitionScene");
    EXPECT_GT(Bar(), 0.0f);
    // The creep adds 0.01 at a time, at most every half second, so even at its fastest it makes
    // nine steps in this time and stands at 0.09.
    EXPECT_LT(Bar(), 0.15f);

    double full = -1;
    ASSERT_TRUE(RunUntil([&] {
        // Caught inside the loop, since by the time the scene has switched the panel is hidden and
        // the moment has passed.
        if (full < 0 && Bar() >= 1.0f) full = engine::Time::GameTime();
        return engine::Scenes::ActiveScene().name == "Level2";
    }));
    const double switched = engine::Time::GameTime();
    EXPECT_GE(full - start, 5.0 - 1e-3);
    // Two frames of leeway, as both moments are only noticed at the end of a frame.
    EXPECT_NEAR(switched - full, 0.5, 2.0 / 60.0);
    EXPECT_GE(switched - start, 5.5);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FALSE(Loader().IsLoading());
}

TEST_F(LevelLoaderTest, ThePanelIsMadeOnceAndASecondRequestDuringALoadIsIgnored) {
    Start("Level1");
    Loader().LoadLevel(7);
    LoadingPanel* panel = Loader().CurrentLoadingPanel();
    Seconds(1);
    Loader().LoadLevel(8);
    EXPECT_TRUE(log_.Contains("already loading"));
    ASSERT_TRUE(RunUntilScene("Level2"));
    // Longer than the five and a half seconds of a whole load, so a request that was put off
    // instead of ignored would have reached Level3 by now.
    Seconds(8);
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "Level2");

    Loader().LoadLevel(8);
    EXPECT_EQ(Loader().CurrentLoadingPanel(), panel);
    EXPECT_TRUE(panel->IsActive());
    ASSERT_TRUE(RunUntilScene("Level3"));
    // Inactive panels are counted too, so a hidden leftover from the first load would show.
    EXPECT_EQ(engine::FindObjectsOfType<LoadingPanel>(true).size(), 1u);
}

TEST_F(LevelLoaderTest, NextAndPreviousWrapAroundTheBuildList) {
    struct Case {
        const char* from;
        bool next;
        const char* to;
    };
    // Logo is the first entry of the build list and OmbrikSplash the last, so the first two cases
    // cross its ends; the other two are plain neighbours.
    const Case cases[] = {{"OmbrikSplash", true, "Logo"}, {"Logo", false, "OmbrikSplash"}, {"Level1", true, "Level2"}, {"Level1", false, "HUB"}};
    Build();
    for (const Case& c : cases) {
        Restart();
        Start(c.from);
        c.next ? Loader().LoadNextLevel() : Loader().LoadPrevLevel();
        EXPECT_TRUE(RunUntilScene(c.to)) << c.from << (c.next ? " next" : " prev");
    }
}

TEST_F(LevelLoaderTest, LoadingFromAPausedGameUnpausesFirst) {
    Start("Level1");
    EventManager::Trigger(Events::PauseGame);
    // Makes sure the pause took hold; otherwise the check for a time scale of 1 below would prove
    // nothing.
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), GameManager::PAUSED_TIME_SCALE);
    Loader().LoadLevel(7);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Hud"});
    EXPECT_TRUE(RunUntilScene("Level2", 8.0));
}

TEST_F(LevelLoaderTest, TheBarNeverDropsForProgressButTheCreepCanStepItBack) {
    Start("Level1");
    // Made straight from the template with no load running, so only the creep and the calls below
    // move its bar.
    engine::SceneObject* root = engine::Instantiate(*engine::Template::FromText(gametest::LOADING_PANEL, "panel"));
    LoadingPanel* panel = root->GetComponentInChildren<LoadingPanel>(true);
    panel->Show();
    // Runs frames until the bar moves by itself; the seconds that took.
    auto creepStep = [&] {
        const float before = panel->BarValue();
        int frames = 0;
        // The cap of 180 frames is 3 seconds, more than the longest pause between steps, so a bar
        // that stands still fails a check instead of hanging the test.
        while (panel->BarValue() == before && frames < 3 * 60) {
            Frame();
            ++frames;
        }
        return frames / 60.0;
    };
    EXPECT_NEAR(creepStep(), 0.5, 0.05);  // the first step comes after the initial half second
    EXPECT_FLOAT_EQ(panel->BarValue(), 0.01f);
    for (int i = 0; i < 5; ++i) {
        const double wait = creepStep();
        EXPECT_GE(wait, 0.5);
        EXPECT_LE(wait, 2.0 + 0.05);
    }
    // One step before the loop and five in it, at 0.01 each.
    EXPECT_FLOAT_EQ(panel->BarValue(), 0.06f);

    panel->UpdateProgress(0.6f);
    panel->UpdateProgress(0.4f);
    // The lower 0.4 is ignored once 0.6 is shown.
    EXPECT_FLOAT_EQ(panel->BarValue(), 0.6f);
    creepStep();
    // The creep keeps its own count, untouched by reported progress. It stood at 0.06, so its next
    // step writes 0.07 over the 0.6, and the next report of 0.7 lifts the bar again.
    EXPECT_FLOAT_EQ(panel->BarValue(), 0.07f);
    panel->UpdateProgress(0.7f);
    EXPECT_FLOAT_EQ(panel->BarValue(), 0.7f);

    panel->FinishLoading();
    // More than the longest pause of 2 seconds, so a creep still running would have taken a step.
    Seconds(2.5);  // no creep once loaded
    EXPECT_FLOAT_EQ(panel->BarValue(), 1.0f);
    panel->Hide();
    panel->Show();  // the next load creeps from 0 again
    EXPECT_FLOAT_EQ(panel->BarValue(), 0.0f);
    creepStep();
    EXPECT_FLOAT_EQ(panel->BarValue(), 0.01f);
}

TEST_F(LevelLoaderTest, ATargetOutsideTheBuildListEndsTheLoadInTheTransitionScene) {
    allowErrors_ = true;
    Start("Level1");
    Loader().LoadLevel(42);
    // The loader has to give up by itself: the load ends although the target is never reached, and
    // the panel is hidden as after a normal load.
    ASSERT_TRUE(RunUntil([] { return !LevelLoader::Instance()->IsLoading(); }, 8.0));
    EXPECT_TRUE(log_.Contains("build index 42"));
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "TransitionScene");
    EXPECT_FALSE(Loader().CurrentLoadingPanel()->IsActive());
}

}  // namespace
