/*
 * Plays a start-up picture through its phases, a wait, a fade in, a stay and a fade out, and
 * checks its opacity, its total time and how it hands over to the next scene. Each test writes a
 * Logo scene with its own times, starts it and steps frames of known length while adding up the
 * time. The next scene is given as a build index, so the tests choose one that exists, or one that
 * does not when the splash has to remain for inspection.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/GameFixture.h"
#include "game/core/SplashScreen.h"

using namespace game;

namespace {

// A start-up screen whose picture names the scene after it; `fields` adds to the defaults.
std::string SplashScene(const std::string& fields) {
    // The added text follows the value of _cg directly, so it must begin with a comma and hold
    // complete JSON fields.
    return R"({"objects": [{"template": "templates/Bootstrap.json"},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Picture", "components": [{"type": "RectLayout"}, {"type": "CanvasGroup", "alpha": 0.7},
           {"type": "SplashScreen", "_cg": "UI/Picture")" + fields + R"(}]}]}]})";
}

class SplashScreenTest : public gametest::GameTest {
protected:
    // Null once the scene with the picture has been left; Alpha below has no such check and may
    // only be used while the picture is there.
    static SplashScreen* Splash() {
        engine::SceneObject* o = Find("UI/Picture");
        return o ? o->GetComponent<SplashScreen>() : nullptr;
    }
    static float Alpha() { return Find("UI/Picture")->GetComponent<engine::CanvasGroup>()->alpha; }
    // Seconds of play (from the first frame) until the active scene is another one.
    double SecondsUntilSceneChanges(double frame, double limit = 20.0) {
        // A copy, not a reference, because the active scene's name is what changes under the loop.
        const std::string from = engine::Scenes::ActiveScene().name;
        double t = 0.0;
        while (t < limit && engine::Scenes::ActiveScene().name == from) {
            Frame(1, frame);
            t += frame;
        }
        // If the scene never changes this is the limit or slightly more, so a comparison with the
        // expected time fails rather than the loop running on.
        return t;
    }
};

TEST_F(SplashScreenTest, WithTheDefaultsThePictureWaitsFadesInStaysFadesOutAndHandsOverAtAboutEightAndAHalfSeconds) {
    Scene("Logo", SplashScene(R"(, "_nextSceneIndex": 1)"));
    Start("Logo");
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "invisible from its wake, whatever the designer left on the group";
    struct Sample {
        double at;
        float low, high;
        SplashScreen::Phase phase;
    };
    // The samples fit 0.5 seconds of wait, 2 of fade in, 4 of stay and 2 of fade out, 8.5 in all.
    // At 1.5 the fade in is (1.5 - 0.5) / 2 = 0.5 done; at 8.4 the fade out has 0.1 / 2 = 0.05
    // left. The others lie just inside the edges of a phase.
    const Sample samples[] = {
        {0.45, 0.0f, 0.0f, SplashScreen::Phase::StartWait}, {1.5, 0.45f, 0.55f, SplashScreen::Phase::FadeIn},
        {2.6, 1.0f, 1.0f, SplashScreen::Phase::Wait},       {6.45, 1.0f, 1.0f, SplashScreen::Phase::Wait},
        {7.5, 0.45f, 0.55f, SplashScreen::Phase::FadeOut},  {8.4, 0.0f, 0.1f, SplashScreen::Phase::FadeOut},
    };
    double t = 1.0 / 60.0;  // Start ran the first frame
    for (const Sample& s : samples) {
        // The small margin keeps rounding in the summed frame times from running one frame too
        // many.
        while (t + 1e-9 < s.at) {
            Frame();
            t += 1.0 / 60.0;
        }
        EXPECT_GE(Alpha(), s.low) << s.at;
        EXPECT_LE(Alpha(), s.high) << s.at;
        EXPECT_EQ(Splash()->CurrentPhase(), s.phase) << s.at;
    }
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "Logo");
    // Goes on from the last sample, so t is the time since the start of the scene.
    t += SecondsUntilSceneChanges(1.0 / 60.0);
    EXPECT_NEAR(t, 8.5, 0.1);
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "TarnSplash");
}

TEST_F(SplashScreenTest, TheScreenLastsTheSumOfItsTimesAtAnyFrameRate) {
    // The fade time counts twice, once in and once out: 0.25 + 0.5 + 1 + 0.5 = 2.25 seconds.
    Scene("Logo", SplashScene(R"(, "_nextSceneIndex": 10, "_startWaitTime": 0.25, "_fadeTime": 0.5, "_splashScreenTime": 1)"));
    Build();
    for (double frame : {1.0 / 144.0, 1.0 / 60.0, 1.0 / 24.0, 0.1}) {
        engine::World::Reset();
        engine::Scenes::Reset();
        Start("Logo");
        // The tolerance grows with the step, one frame for each of the four phases: 0.4 seconds at
        // steps of 0.1, but under 0.03 at 144 frames per second.
        const double t = frame + SecondsUntilSceneChanges(frame);
        // A phase hands the rest of its frame on, so only the last frame of each phase is lost.
        EXPECT_NEAR(t, 2.25, 4 * frame) << frame;
        EXPECT_EQ(engine::Scenes::ActiveScene().name, "OmbrikSplash") << frame;
    }
}

TEST_F(SplashScreenTest, WithTheLoadScreenItGoesThroughTheTransitionSceneAndOtherwiseStraightOn) {
    for (bool loadScreen : {true, false}) {
        engine::World::Reset();
        engine::Scenes::Reset();
        // The Logo scene is written anew for each case, so the build has to be made again before
        // the next start.
        built_ = false;
        Scene("Logo", SplashScene(std::string(R"(, "_nextSceneIndex": 2, "_fadeTime": 0.2, "_splashScreenTime": 0.2, "_showLoadScreen": )") +
                                  (loadScreen ? "true" : "false")));
        Start("Logo");
        std::vector<std::string> visited;
        RunUntil([&] {
            const std::string& now = engine::Scenes::ActiveScene().name;
            // Adds a name only when it differs from the last one, so each stay in a scene gives
            // one entry however many frames it lasts.
            if (visited.empty() || visited.back() != now) visited.push_back(now);
            return now == "MainMenu";
        });
        const std::vector<std::string> through =
            loadScreen ? std::vector<std::string>{"Logo", "TransitionScene", "MainMenu"} : std::vector<std::string>{"Logo", "MainMenu"};
        EXPECT_EQ(visited, through) << loadScreen;
    }
}

TEST_F(SplashScreenTest, ASkipGoesOnAtOnceAndTheNextSceneIsAskedForOnlyOnce) {
    allowErrors_ = true;
    // The list has no entry 40, so the request fails, the splash stays loaded and its state can be
    // read afterwards. The error this logs is expected.
    Scene("Logo", SplashScene(R"(, "_nextSceneIndex": 40, "_fadeTime": 0, "_splashScreenTime": 0.5)"));
    Start("Logo");
    Seconds(0.2);
    Splash()->SkipSplash();
    Splash()->SkipSplash();
    // Ample time for the natural end, which also leads to the request for the next scene; the
    // count of one below shows that it was not made again.
    Seconds(3.0);  // the phases end meanwhile too, with a fade time of 0 cutting the fades
    EXPECT_TRUE(Splash()->NextSceneRequested());
    EXPECT_EQ(engine::Scenes::ActiveScene().name, "Logo");
    EXPECT_EQ(log_.Count("40"), 1u) << "a build index the list does not have is reported once";
    EXPECT_FLOAT_EQ(Splash()->Alpha(), 0.0f);
}

TEST_F(SplashScreenTest, AFadeTimeOfZeroCutsInsteadOfDividingByIt) {
    Scene("Logo", SplashScene(R"(, "_nextSceneIndex": 1, "_fadeTime": 0, "_startWaitTime": 0.1, "_splashScreenTime": 0.3)"));
    Start("Logo");
    // Past the 0.1 seconds of wait but before 0.1 + 0.3 = 0.4, when the stay ends. With no fade in
    // between, the picture must already be at full opacity.
    Seconds(0.2);
    EXPECT_EQ(Splash()->CurrentPhase(), SplashScreen::Phase::Wait);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // About 0.2 seconds of the stay remain and the fade out takes none, so half a second is a
    // generous limit.
    EXPECT_EQ(SecondsUntilSceneChanges(1.0 / 60.0) < 0.5, true);
}

}  // namespace
