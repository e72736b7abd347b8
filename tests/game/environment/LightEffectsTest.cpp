/*
 * Checks two components that animate a Light: LightFlickerPulse, which scales colour, intensity or
 * range by a wave or noise, and LightTilt, which fades the colour, flickers and wobbles. The
 * components record a light's values first and work from that record, so the tests let a frame
 * pass before they change or judge a light. A wave value y becomes the factor y * 0.4 + 0.8 by
 * default, and the expected 1.2 seen throughout is that factor at y = 1. Other tests cover
 * pausing, lists of outside lights and the error messages, whose counts show that a fault is
 * reported once and not each frame.
 */
#include <cmath>
#include <string>

#include "engine/render/Light.h"
#include "game/environment/EnvironmentFixture.h"
#include "game/environment/LightFlickerPulse.h"

namespace {

using engine::Light;
using game::LightFlickerPulse;

// Adds short access to the pulse and the lights, and a builder for the scene most pulse tests
// share. Lamps runs no frame, so nothing has been recorded or driven when it returns.
class LightEffectsTest : public envtest::EnvironmentTest {
protected:
    LightFlickerPulse& Pulse(const std::string& path = "Lamp") { return Get<LightFlickerPulse>(path); }
    Light& LightAt(const std::string& path) { return Get<Light>(path); }

    // One lamp with the given pulse fields, and `outside` lamps named Out0, Out1, ...
    void Lamps(const std::string& pulseFields, int outside = 0, bool ownLight = true) {
        // `objects` holds the extra lamps, each with a leading comma because they follow Lamp;
        // `list` holds their quoted names for the outsideLight field, for example "Out0", "Out1".
        std::string objects;
        std::string list;
        for (int i = 0; i < outside; ++i) {
            // Intensity 2 and range 5 differ from the own light's 1 and 10, so a result shows
            // whose recorded value was scaled.
            objects += R"(,{"name": "Out)" + std::to_string(i) + R"(", "components": [{"type": "Light", "intensity": 2, "range": 5, "color": "#FF8040"}]})";
            list += (i ? ", \"Out" : "\"Out") + std::to_string(i) + "\"";
        }
        // Without the own light the pulse component is alone on Lamp, which is the case the
        // missing-light tests need.
        const std::string light = ownLight ? R"({"type": "Light", "intensity": 1, "range": 10, "color": "#FFFFFF"},)" : "";
        Build(R"({"objects": [{"name": "Lamp", "components": [)" + light + R"({"type": "LightFlickerPulse", "outsideLight": [)" + list +
              "]" + (pulseFields.empty() ? "" : ", " + pulseFields) + "}]}" + objects + "]}");
    }
};

// One sample of a wave: `y` is the raw wave value expected, before base and amplitude are applied.
// At frequency 1, phase shifts the position as time does, so Sin at 0 with phase 0.25 equals Sin
// at 0.25.
struct WaveCase {
    const char* wave;
    double time;
    float phase;
    float frequency;
    float y;
};

// Cycle positions a quarter apart, so every shape's corners and zero crossings are covered.
const WaveCase WAVES[] = {
    {"Sin", 0.25, 0, 1, 1.0f},    {"Sin", 0.75, 0, 1, -1.0f},     {"Sin", 0.0, 0.25, 1, 1.0f},   {"Tri", 0.0, 0, 1, -1.0f},
    {"Tri", 0.25, 0, 1, 0.0f},    {"Tri", 0.5, 0, 1, 1.0f},       {"Tri", 0.75, 0, 1, 0.0f},     {"Tri", 0.999, 0, 1, -0.996f},
    {"Tri", 1.0, 0, 0.5f, 1.0f},  {"Sqr", 0.25, 0, 1, 1.0f},      {"Sqr", 0.5, 0, 1, -1.0f},     {"Sqr", 3.75, 0, 1, -1.0f},
    {"Saw", 0.3, 0, 1, 0.3f},     {"Saw", 2.3, 0, 1, 0.3f},       {"SawInv", 0.3, 0, 1, 0.7f},   {"SawInv", 0.0, 0, 1, 1.0f},
};

TEST_F(LightEffectsTest, WaveShapesAtGivenTimes) {
    for (const WaveCase& c : WAVES) {
        SCOPED_TRACE(std::string(c.wave) + " at " + std::to_string(c.time));
        // Each case builds another object named Lamp, so the previous world must go or the lookup
        // by path could find the old one.
        engine::World::Reset();
        Lamps(std::string(R"("waveFunction": ")") + c.wave + R"(", "phase": )" + std::to_string(c.phase) +
              R"(, "frequency": )" + std::to_string(c.frequency));
        LightFlickerPulse& pulse = Pulse();
        // The time is passed in directly and no frame runs, so the result does not depend on the
        // clock. Whole cycles drop out: Saw at 2.3 gives 0.3, and Tri at 0.999 gives 4 * 0.001 - 1
        // = -0.996.
        pulse.CalWaveFunc(c.time);
        EXPECT_NEAR(pulse.WaveValue(), c.y, 1e-4f);
        // With base 0.8 and amplitude 0.4 the factor runs from 0.4 at y = -1 to 1.2 at y = 1.
        EXPECT_NEAR(pulse.Factor(), c.y * 0.4f + 0.8f, 1e-4f);  // the default base and amplitude
    }
}

TEST_F(LightEffectsTest, DefaultNoiseStaysBetweenPointFourAndOnePointTwoAndChangesEveryFrame) {
    // No waveFunction is given, so this runs the default, which is noise.
    Lamps(R"("useType": "Intensity")");
    // Lies outside the range of the noise, so the first comparison cannot fail by chance.
    float last = -1.0f;
    for (int i = 0; i < 120; ++i) {
        Frame();
        const float z = LightAt("Lamp").intensity;  // recorded intensity 1: the light shows z itself
        EXPECT_GE(z, 0.4f);
        EXPECT_LE(z, 1.2f);
        EXPECT_NE(z, last) << "frame " << i;
        last = z;
    }
}

TEST_F(LightEffectsTest, SteppedNoiseDrawsEveryFrequencySeconds) {
    Lamps(R"("useType": "Intensity", "noiseUpdatePF": false, "frequency": 0.5)");
    // Gets recording and the first value out of the way, so that they are not counted as changes.
    Frame(2);
    int changes = 0;
    float last = LightAt("Lamp").intensity;
    for (int i = 0; i < 120; ++i) {  // two seconds
        Frame();
        if (LightAt("Lamp").intensity != last) ++changes;
        last = LightAt("Lamp").intensity;
    }
    // Two seconds at one draw per 0.5 s make four changes; one either way is allowed for where the
    // window falls between draws.
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 5);
}

TEST_F(LightEffectsTest, SmoothNoiseEasesTowardsItsValues) {
    Lamps(R"("useType": "Intensity", "noiseSmoothFade": true, "noiseSmoothSpeed": 4)");
    // Lets the light move away from its starting value, so the steps measured come from the easing
    // itself.
    Frame(30);
    float biggestStep = 0.0f;
    float last = LightAt("Lamp").intensity;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Keeps the largest change within a single frame; an unsmoothed jump could reach 0.8,
        // while the limit below is about 0.053.
        biggestStep = std::max(biggestStep, std::fabs(LightAt("Lamp").intensity - last));
        last = LightAt("Lamp").intensity;
    }
    // A jump between noise values can be 0.8; easing by 4/60 of the gap keeps each step small.
    EXPECT_LT(biggestStep, 0.8f * 4.0f / 60.0f + 1e-4f);
}

TEST_F(LightEffectsTest, DrivesColourIntensityOrRangeAndPutsTheOthersBack) {
    struct Case {
        const char* use;
        float colorScale, intensity, range;  // expected at z (Sqr at t < 0.5: y = 1, z = 1.2)
    };
    // The recorded values are white, 1 and 10, so driving the range gives 10 * 1.2 = 12, and Off
    // must leave all three as recorded.
    const Case cases[] = {{"Color", 1.2f, 1.0f, 10.0f}, {"Intensity", 1.0f, 1.2f, 10.0f}, {"Range", 1.0f, 1.0f, 12.0f}, {"Off", 1.0f, 1.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        engine::World::Reset();
        // At frequency 0.1 a cycle lasts ten seconds, so the square wave stays at y = 1 for the
        // few frames run here.
        Lamps(std::string(R"("waveFunction": "Sqr", "frequency": 0.1, "useType": ")") + c.use + "\"");
        // The originals must be recorded before the light is changed below, or the changed values
        // would become the base.
        Frame();
        Light& light = LightAt("Lamp");
        // Others move the light between frames; only the driven property is theirs to keep.
        light.color = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
        light.intensity = 7.0f;
        light.range = 70.0f;
        Frame();
        // White has 1 in each channel, so the channel equals the factor itself; 1.2 also shows
        // that the colour is not clamped to 1.
        EXPECT_NEAR(light.color.r, c.colorScale, 1e-5f);
        EXPECT_NEAR(light.color.a, c.colorScale, 1e-5f);  // all four channels
        EXPECT_NEAR(light.intensity, c.intensity, 1e-5f);
        EXPECT_NEAR(light.range, c.range, 1e-5f);
    }
}

TEST_F(LightEffectsTest, PausedGameHoldsTheDrivenValueButStillRestoresTheRestOfTheOwnLight) {
    Lamps(R"("useType": "Intensity", "waveFunction": "Sin")");
    Frame(10);
    Light& light = LightAt("Lamp");
    const float held = light.intensity;
    // The wave advances only while the time scale is above 0.1, so exactly 0.1 already counts as
    // paused.
    engine::Time::SetTimeScale(0.1f);  // at the threshold: not above it
    light.range = 55.0f;
    Frame(5);
    EXPECT_EQ(light.intensity, held);
    // The range is not the driven property, and it goes back to its recorded value even while
    // paused.
    EXPECT_EQ(light.range, 10.0f);
}

TEST_F(LightEffectsTest, PausedGameLeavesOutsideLightsAlone) {
    Lamps(R"("useType": "Intensity", "waveFunction": "Sin", "useOutsideLight": true)", 2);
    Frame(10);
    engine::Time::SetTimeScale(1e-7f);
    LightAt("Out1").range = 99.0f;
    const float held = LightAt("Out0").intensity;
    Frame(5);
    EXPECT_EQ(LightAt("Out0").intensity, held);
    // Unlike the own light, an outside light keeps a change made during the pause.
    EXPECT_EQ(LightAt("Out1").range, 99.0f);
}

TEST_F(LightEffectsTest, DrivesFortyNineOutsideLightsWithTheirOwnRecordedValues) {
    // 49 is the largest list accepted, with indices 0 to 48.
    Lamps(R"("useType": "Range", "waveFunction": "Sqr", "frequency": 0.1, "useOutsideLight": true)", 49);
    Frame(2);
    EXPECT_TRUE(Pulse().Assigned());
    for (int i = 0; i < 49; ++i) {
        Light& out = LightAt("Out" + std::to_string(i));
        // Scaled from the outside lamp's own range: 5 * 1.2 = 6, not the 12 that Lamp's range
        // would give.
        EXPECT_NEAR(out.range, 5.0f * 1.2f, 1e-5f) << i;
        EXPECT_EQ(out.intensity, 2.0f) << i;
    }
    EXPECT_EQ(LightAt("Lamp").range, 10.0f);  // the own light is not the one in use
}

TEST_F(LightEffectsTest, FiftyOutsideLightsAreRefusedOnceAndNoneIsDriven) {
    // One light more than the limit. Leaving out the own light keeps it from completing the
    // set-up, which the next test covers.
    Lamps(R"("useType": "Range", "waveFunction": "Sqr", "frequency": 0.1, "useOutsideLight": true)", 50, /*ownLight=*/false);
    Frame(10);
    // Ten frames have run, so a count of one shows that the message is not repeated.
    EXPECT_EQ(LogCount("ERROR EXCEEDING ARRAY LIMITATIONS"), 1u);
    EXPECT_EQ(LogCount("past the 48th index number will not work"), 1u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(LightAt("Out" + std::to_string(i)).range, 5.0f) << i;
}

TEST_F(LightEffectsTest, FiftyOutsideLightsStayUndrivenEvenWhenTheOwnLightCompletesTheSetUp) {
    Lamps(R"("useType": "Range", "waveFunction": "Sqr", "frequency": 0.1, "useOutsideLight": true)", 50);
    Frame(3);
    // The own light is enough to mark the set-up as done, so Assigned alone does not mean that the
    // outside lights are driven.
    EXPECT_TRUE(Pulse().Assigned());
    EXPECT_EQ(LightAt("Out49").range, 5.0f);
    EXPECT_EQ(LightAt("Out0").range, 5.0f);
}

TEST_F(LightEffectsTest, MissingOwnLightIsReportedOnceThenPickedUpWithTheFixedMessage) {
    Lamps(R"("useType": "Intensity", "waveFunction": "Sqr", "frequency": 0.1)", 0, /*ownLight=*/false);
    Frame(5);
    const auto errors = Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "ERROR MISSING COMPONENT: The gameObject 'Lamp' does not have a Light component attached to it. If you wish to use a Light from "
              "another gameObject, please select the boolean variable 'Use Outside Light' for this feature.");

    Light* added = Find("Lamp")->AddComponent<Light>();
    // Set before the next frame, so that 2 is the value recorded and the later result is 2 * 1.2 =
    // 2.4.
    added->intensity = 2.0f;
    // This frame finds the light and reports the recovery; the driven value is checked after one
    // more.
    Frame();
    EXPECT_EQ(LogCount("FIXED ERROR REPORT: The missing Light component on the gameObject 'Lamp' has been successfully re-established!"), 1u);
    Frame();
    EXPECT_NEAR(added->intensity, 2.0f * 1.2f, 1e-5f);
}

TEST_F(LightEffectsTest, EmptyOutsideEntryIsReportedOnceWithItsIndexAndStopsTheList) {
    Build(R"({"objects": [
        {"name": "Lamp", "components": [{"type": "LightFlickerPulse", "useOutsideLight": true, "useType": "Intensity",
                                         "outsideLight": ["A", null, null]}]},
        {"name": "A", "components": [{"type": "Light", "intensity": 3}]}]})");
    Frame(5);
    const auto errors = Lines(engine::LogLevel::Error);
    // Both errors concern index 1: the message and its additional information. The empty entry at
    // index 2 adds none, because the check stops at the first gap.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ERROR EMPTY VARIABLE: The gameObject 'Lamp' does not have a gameObject with a Light component attached to the "
                             "variable 'Outside Light' index number [ 1 ]"),
              std::string::npos);
    EXPECT_NE(errors[1].find("VARIABLE ADDITIONAL INFORMATION:"), std::string::npos);
    EXPECT_NE(errors[1].find("index number [ 1 ], correctly."), std::string::npos);
    // A stands before the gap and is valid, yet it is not driven while the list is incomplete.
    EXPECT_EQ(LightAt("A").intensity, 3.0f);
}

TEST_F(LightEffectsTest, EmptyOutsideEntryWithoutMessagesIsSkippedSilentlyInsteadOfRead) {
    Build(R"({"objects": [
        {"name": "Lamp", "components": [{"type": "LightFlickerPulse", "useOutsideLight": true, "useType": "Intensity",
                                         "displayScriptErrors": false, "outsideLight": [null, "A"]}]},
        {"name": "A", "components": [{"type": "Light", "intensity": 3}]}]})");
    Frame(5);
    // No line of any level may appear, not just no errors.
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_FALSE(Pulse().Assigned());
    // Here the gap comes first, and the valid light after it is left alone too.
    EXPECT_EQ(LightAt("A").intensity, 3.0f);
}

TEST_F(LightEffectsTest, NoLightAndNoMessagesDoesNothing) {
    // Neither an own light nor an outside one exists, so the component must get through its frames
    // with nothing to drive.
    Lamps(R"("displayScriptErrors": false)", 0, /*ownLight=*/false);
    Frame(5);
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_FALSE(Pulse().Assigned());
}

// ---- LightTilt ----

TEST_F(LightEffectsTest, TiltFadesToItsColourOverTempoSecondsAndBack) {
    // With intensity flicker off, only the colour changes: one second from red to blue, then one
    // second back.
    Build(R"({"objects": [{"name": "Torch", "components": [{"type": "Light", "color": "#FF0000", "intensity": 1},
        {"type": "LightTilt", "Tempo": 1, "EnableIntensity": false, "EnableColorChange": true, "TiltColor": "#0000FF"}]}]})");
    Light& light = LightAt("Torch");
    struct Sample {
        int frames;  // run before looking
        float blue;
    };
    // Game time after n frames of 1/60 s is n/60 (the first frame records the light).
    const Sample samples[] = {{30, 0.5f}, {30, 1.0f}, {30, 0.5f}, {30, 0.0f}};
    // The frames add up across samples, so they look at about 0.5, 1, 1.5 and 2 seconds.
    for (const Sample& s : samples) {
        Frame(s.frames);
        const double t = engine::Time::GameTime();
        // A frame changes the blend by 1/60, about 0.017, so 0.02 allows for being one frame off.
        EXPECT_NEAR(light.color.b, s.blue, 0.02f) << "t " << t;
        EXPECT_NEAR(light.color.r, 1.0f - s.blue, 0.02f) << "t " << t;
    }
}

TEST_F(LightEffectsTest, TiltFlickersAroundTheRecordedIntensityAndWobblesAroundItsPlace) {
    Build(R"({"objects": [{"name": "Flame", "position": [1, 2, 3], "components": [{"type": "Light", "intensity": 2, "range": 4},
        {"type": "LightTilt", "Tempo": 3, "EnableMovement": true}]}]})");
    for (int i = 0; i < 120; ++i) {
        Frame();
        const Light& light = LightAt("Flame");
        // Around the recorded 2 the intensity may fall to 1.8 and rise to 2.3, so the allowed band
        // is wider above than below.
        EXPECT_GE(light.intensity, 2.0f - 0.2f - 1e-5f);
        EXPECT_LE(light.intensity, 2.0f + 0.2f + 0.1f + 1e-5f);
        EXPECT_NEAR(light.range, 4.0f, 0.1f + 1e-5f);
        const engine::Vector3 p = Find("Flame")->GetTransform().Position();
        // Measured from the starting place over all 120 frames, so a wobble that added up from
        // frame to frame would drift out of the limit.
        EXPECT_NEAR(p.x, 1.0f, 0.11f);
        EXPECT_NEAR(p.y, 2.0f, 0.11f);
        EXPECT_NEAR(p.z, 3.0f, 0.11f);
    }
}

TEST_F(LightEffectsTest, TiltWithoutTempoKeepsItsColourInsteadOfGoingNaN) {
    Build(R"({"objects": [{"name": "Torch", "components": [{"type": "Light", "color": "#FF0000"},
        {"type": "LightTilt", "Tempo": 0, "EnableIntensity": false, "EnableColorChange": true, "TiltColor": "#0000FF"}]}]})");
    Frame(20);
    const engine::Color c = LightAt("Torch").color;
    // NaN is unequal to every number, so a fade that divided by the zero Tempo could not pass this
    // comparison.
    EXPECT_EQ(c, engine::Color(1, 0, 0, 1));
}

}  // namespace
