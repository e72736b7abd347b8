/*
 * Checks clips from three sides: AnimationClip sampled directly onto objects, ClipPlayer advancing
 * a clip over engine frames, and clip text that must be refused. Most playback checks use the
 * Slide helper's clip, while one scene loads its clip from a content file and starts it unasked.
 * Positions are read after a counted number of frames, at 60 frames to the second, so the expected
 * values follow from the slope of the curve, 10 units per second for the slide.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/Template.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTypes.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ClipPlayerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
        RegisterAnimationTypes();
    }
    static std::shared_ptr<AnimationClip> Clip(const char* json, const std::string& name = "anim/Clip.json") {
        std::string error;
        auto clip = AnimationClip::FromText(json, name, error);
        // A non-fatal check is used because fatal gtest assertions cannot be used in a function
        // that returns a value; a refused clip is therefore returned as null after the failure is
        // recorded.
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    // A 1 s slide from x = 0 to x = 10.
    static std::shared_ptr<AnimationClip> Slide(const char* wrap = "Once") {
        // The name in the text is what Play("Slide") looks up; it wins over the default file name
        // passed to FromText.
        return Clip((std::string(R"({"name": "Slide", "wrapMode": ")") + wrap +
                     R"(", "curves": [{"path": "", "property": "position.x", "keys": [[0, 0], [1, 10]]}]})")
                        .c_str());
    }
    static float X(const ClipPlayer& p) { return p.Object().GetTransform().LocalPosition().x; }
};

TEST_F(ClipPlayerTest, SamplingPosesTransformsActivityAndComponentFields) {
    SceneObject* robot = SceneObject::Create("Robot");
    SceneObject* arm = SceneObject::Create("Arm", robot);
    SceneObject* hand = SceneObject::Create("Hand", arm);
    SceneObject* lamp = SceneObject::Create("Lamp", robot);
    auto* light = lamp->AddComponent<Light>();
    robot->GetTransform().SetLocalPosition({0, 5, 7});
    auto clip = Clip(R"({"curves": [
        {"path": "", "property": "position.x", "keys": [[0, 0], [1, 10], [2, 0]]},
        {"path": "Arm", "property": "rotation.y", "keys": [[0, 0], [2, 90]]},
        {"path": "Arm/Hand", "property": "scale.y", "keys": [[0, 1], [2, 3]]},
        {"path": "Lamp", "property": "Light.intensity", "keys": [[0, 0], [2, 4]]},
        {"path": "Lamp", "property": "Light.shadows", "keys": [[0, false], [1.5, true]]},
        {"path": "Arm/Hand", "property": "active", "keys": [[0, 1], [1.5, 0]]}]})",
                     "anim/Wave.json");
    EXPECT_EQ(clip->Name(), "Wave");
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);  // the last key

    // A quarter of the way through the 2 s curves: 90 * 0.25 = 22.5 degrees, scale 1 + 2 * 0.25 =
    // 1.5, intensity 4 * 0.25 = 1. The x curve is halfway through its first second, at 5.
    clip->Sample(*robot, 0.5f);
    EXPECT_TRUE(Approximately(robot->GetTransform().LocalPosition(), Vector3(5, 5, 7)));  // straight line; y, z untouched
    EXPECT_TRUE(Approximately(arm->GetTransform().LocalRotation(), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_NEAR(hand->GetTransform().LocalScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(hand->GetTransform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(light->intensity, 1.0f, 1e-5f);
    EXPECT_FALSE(light->shadows);
    EXPECT_TRUE(hand->ActiveSelf());

    clip->Sample(*robot, 1.4f);  // on/off values hold until their next key instead of blending
    EXPECT_FALSE(light->shadows);
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_NEAR(robot->GetTransform().LocalPosition().x, 6.0f, 1e-4f);

    clip->Sample(*robot, 1.5f);
    EXPECT_TRUE(light->shadows);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_NEAR(hand->GetTransform().LocalScale().y, 2.5f, 1e-5f);  // inactive objects still take their pose
}

TEST_F(ClipPlayerTest, PlaysForwardsAndStopsAtTheEnd) {
    auto* player = SceneObject::Create("Door")->AddComponent<ClipPlayer>();
    player->playAutomatically = false;
    player->clip = Slide();
    Frames(5);
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_TRUE(player->Play("Slide"));
    EXPECT_TRUE(player->IsPlaying("Slide"));
    EXPECT_FLOAT_EQ(X(*player), 0.0f);
    Frames(30);
    EXPECT_NEAR(player->time, 0.5f, 1e-4f);
    EXPECT_NEAR(X(*player), 5.0f, 1e-3f);
    // 65 frames make about 1.08 s, past the end; time is clamped to the clip's length instead of
    // overshooting.
    Frames(35);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->time, 1.0f);
    EXPECT_FLOAT_EQ(X(*player), 10.0f);  // holds the last pose

    Time::SetTimeScale(0.5f);  // scaled frame time
    // Play after the end starts again from 0: 30 frames at half scale are 0.25 s, so x is 2.5.
    player->Play();
    Frames(30);
    EXPECT_NEAR(X(*player), 2.5f, 1e-3f);
    Time::SetTimeScale(1.0f);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(X(*player), 2.5f, 1e-3f);  // stopping leaves the pose

    EXPECT_FALSE(player->Play("Missing"));
    EXPECT_TRUE(log_.Contains("no animation clip named \"Missing\""));
}

TEST_F(ClipPlayerTest, NegativeSpeedPlaysBackwardsFromTheEnd) {
    auto* player = SceneObject::Create("Door")->AddComponent<ClipPlayer>();
    player->playAutomatically = false;
    player->clips = {Slide()};
    // The speed has to be set before Play, which picks the starting end from its sign.
    player->speed = -1.0f;
    ASSERT_TRUE(player->Play());
    EXPECT_FLOAT_EQ(player->time, 1.0f);
    // Play applies the first pose itself: x is already 10 before a frame has run.
    EXPECT_FLOAT_EQ(X(*player), 10.0f);
    Frames(15);
    EXPECT_NEAR(X(*player), 7.5f, 1e-3f);
    Frames(50);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->time, 0.0f);
    EXPECT_FLOAT_EQ(X(*player), 0.0f);
}

TEST_F(ClipPlayerTest, WrapModesMapPlayTimeOntoTheClip) {
    struct Case {
        AnimationWrap wrap;
        float time;
        float expected;
    };
    // For a clip of 2 s: Loop adds or removes whole lengths (-0.5 becomes 1.5); PingPong repeats
    // every 4 s and mirrors the second half, so 2.5 becomes 4 - 2.5 = 1.5 and 4.5 becomes 0.5.
    // Default acts like Once and clamps.
    const Case cases[] = {
        {AnimationWrap::Once, 2.5f, 2.0f},      {AnimationWrap::Once, -1.0f, 0.0f},    {AnimationWrap::Default, 3.0f, 2.0f},
        {AnimationWrap::Loop, 2.5f, 0.5f},      {AnimationWrap::Loop, -0.5f, 1.5f},    {AnimationWrap::PingPong, 2.5f, 1.5f},
        {AnimationWrap::PingPong, 4.5f, 0.5f},  {AnimationWrap::PingPong, 1.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AnimationClip::WrapTime(c.time, 2.0f, c.wrap), c.expected) << c.time;
    EXPECT_EQ(AnimationClip::WrapTime(5.0f, 0.0f, AnimationWrap::Loop), 0.0f);  // empty clip

    // Players keep looping clips running; the player's own wrap mode wins over the clip's.
    auto* loop = SceneObject::Create("Fan")->AddComponent<ClipPlayer>();
    loop->playAutomatically = false;
    loop->clip = Slide("Loop");
    auto* bounce = SceneObject::Create("Buoy")->AddComponent<ClipPlayer>();
    bounce->playAutomatically = false;
    // Both players share one clip object, so play time and the chosen wrap mode must live in the
    // player and not in the clip.
    bounce->clip = loop->clip;
    bounce->wrapMode = AnimationWrap::PingPong;
    loop->Play();
    bounce->Play();
    // Loop is 0.25 s into its second pass, x = 2.5; PingPong is 0.25 s into the way back, x = 10 -
    // 2.5 = 7.5.
    Frames(75);  // 1.25 s
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_TRUE(bounce->IsPlaying());
    EXPECT_NEAR(X(*loop), 2.5f, 1e-3f);
    EXPECT_NEAR(X(*bounce), 7.5f, 1e-3f);
}

TEST_F(ClipPlayerTest, PlaysAutomaticallyFromContent) {
    testsupport::TempContent content;
    content.Write("anim/Bob.json", R"({"wrapMode": "Loop", "curves": [{"property": "position.y", "keys": [[0, 0], [2, 4]]}]})");
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Buoy", "components": [{"type": "ClipPlayer", "clip": "anim/Bob.json", "speed": 2}]}]})",
                                 "scenes/Sea.json", doc, error))
        << error;
    SceneObject* buoy = InstantiateScene(doc).front();
    // That is 0.5 s of clip time on a curve rising 2 per second, hence y = 1. No Play call is
    // made: the player starts by itself.
    Frames(15);  // 0.25 s at double speed
    EXPECT_NEAR(buoy->GetTransform().LocalPosition().y, 1.0f, 1e-3f);
    EXPECT_TRUE(buoy->GetComponent<ClipPlayer>()->IsPlaying("Bob"));
}

TEST_F(ClipPlayerTest, BadClipsAreRefusedWithAPosition) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Positions are line and column counted from 1, and point at the offending value: in the first
    // text the stray } is the 13th character, and in the second the opening quote of "position.w"
    // is the 26th.
    const Case cases[] = {
        {"malformed", "{\"curves\": [}", "c.json:1:13"},
        {"unknown property", "{\"curves\": [{\"property\": \"position.w\", \"keys\": [[0, 1]]}]}", "c.json:1:26: unknown property \"position.w\""},
        {"unknown component", "{\"curves\": [{\"property\": \"Lamp.intensity\", \"keys\": [[0, 1]]}]}", "unknown component type \"Lamp\""},
        {"unknown field", "{\"curves\": [{\"property\": \"Light.brightness\", \"keys\": [[0, 1]]}]}", "\"Light\" has no field \"brightness\""},
        {"not a number field", "{\"curves\": [{\"property\": \"Light.lightType\", \"keys\": [[0, 1]]}]}", "is not a number or true/false field"},
        {"short key", "{\"curves\": [{\"property\": \"active\", \"keys\": [[0]]}]}", "c.json:1:45: expected a key [time, value]"},
        {"no keys", "{\"curves\": [{\"property\": \"active\"}]}", "a curve needs a list of \"keys\""},
        {"bad wrap", "{\"wrapMode\": \"Forever\"}", "c.json:1:14: \"wrapMode\": expected \"Once\", \"Loop\" or \"PingPong\""},
        {"negative length", "{\"length\": -1}", "c.json:1:12: \"length\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromText(c.text, "c.json", error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }

    // A path with nothing there is only a warning: the rest of the clip still plays.
    SceneObject* root = SceneObject::Create("Root");
    // The curve without a target comes first, so z = 3 shows that sampling goes on after it; the
    // second curve has no "path" and so applies to the root itself.
    auto clip = Clip(R"({"curves": [{"path": "Gone", "property": "position.x", "keys": [[0, 1]]},
                                   {"property": "position.z", "keys": [[0, 3]]}]})");
    clip->Sample(*root, 0.0f);
    EXPECT_TRUE(log_.Contains("no object at \"Gone\""));
    EXPECT_FLOAT_EQ(root->GetTransform().LocalPosition().z, 3.0f);
}

}  // namespace
