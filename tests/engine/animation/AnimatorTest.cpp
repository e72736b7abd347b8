/*
 * Checks Animator in three stages: parameters set and read in code, a state machine driven frame
 * by frame, and scene JSON with mistakes in it. The state test writes clips to temporary content,
 * builds an object with a ClipPlayer and an Animator from JSON, then changes parameters and runs
 * frames to let the transitions happen. The fixture's log is part of the result: good input must
 * leave it empty, and bad names must show up in it.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimationTypes();
    }
    testsupport::TempContent content_;
};

TEST_F(AnimatorTest, ParametersByNameAndByHash) {
    EXPECT_EQ(Animator::StringToHash(""), 0x811C9DC5u);  // FNV-1a: stable across runs and builds
    // Comparing against a literal catches a change of the hash function, which comparing two calls
    // with each other would miss.
    EXPECT_EQ(Animator::StringToHash("Speed"), 0x0A6B8020u);

    auto* a = SceneObject::Create("Hero")->AddComponent<Animator>();
    ASSERT_TRUE(a->AddParameter("Speed", AnimatorParameterType::Float, 0.5f));
    ASSERT_TRUE(a->AddParameter("Grounded", AnimatorParameterType::Bool, 1.0f));
    ASSERT_TRUE(a->AddParameter("Combo", AnimatorParameterType::Int));
    ASSERT_TRUE(a->AddParameter("Jump", AnimatorParameterType::Trigger));

    const uint32_t speed = Animator::StringToHash("Speed");
    EXPECT_FLOAT_EQ(a->GetFloat(speed), 0.5f);  // declared default
    EXPECT_TRUE(a->GetBool("Grounded"));
    a->SetFloat(speed, 3.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 3.0f);
    a->SetInteger("Combo", 2);
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Combo")), 2);
    a->SetBool(Animator::StringToHash("Grounded"), false);
    EXPECT_FALSE(a->GetBool("Grounded"));
    // GetBool also reads triggers: true from SetTrigger until a reset or, as the next test shows,
    // until a transition takes it.
    a->SetTrigger("Jump");
    EXPECT_TRUE(a->GetBool("Jump"));
    a->ResetTrigger(Animator::StringToHash("Jump"));
    EXPECT_FALSE(a->GetBool("Jump"));
    EXPECT_TRUE(log_.Lines().empty());
    // A second declaration is refused even with another type; the first one keeps its type and its
    // value, as the read of 3 further down shows.
    EXPECT_FALSE(a->AddParameter("Speed", AnimatorParameterType::Bool));
    EXPECT_TRUE(log_.Contains("\"Speed\" already exists"));

    // Unknown names and wrong types: one warning per name, no effect, neutral reads.
    a->SetFloat("Sped", 1.0f);
    a->SetFloat("Sped", 2.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Sped"), 0.0f);
    a->SetBool(Animator::StringToHash("Crouch"), true);
    a->SetBool(Animator::StringToHash("Crouch"), true);
    a->SetInteger("Speed", 7);
    a->SetInteger("Speed", 8);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 3.0f);
    // "Sped" is used three times (two writes and a read), the Crouch hash and Speed as Int twice
    // each, yet each mistake is logged once.
    EXPECT_EQ(log_.Count("no parameter \"Sped\""), 1u);
    EXPECT_EQ(log_.Count("no parameter with hash 0x"), 1u);
    EXPECT_EQ(log_.Count("\"Speed\" is a Float parameter, used as Int"), 1u);
}

TEST_F(AnimatorTest, StatesFollowTransitionsAndTriggersAreUsedUp) {
    // Each clip keeps y in its own range (idle 0, run 1, jump 2 to 3), so the height tells which
    // clip is posing the object.
    content_.Write("anim/idle.json", R"({"wrapMode": "Loop", "curves": [{"property": "position.y", "keys": [[0, 0], [1, 0]]}]})");
    content_.Write("anim/run.json", R"({"wrapMode": "Loop", "curves": [{"property": "position.y", "keys": [[0, 1], [1, 1]]}]})");
    content_.Write("anim/jump.json", R"({"curves": [{"property": "position.y", "keys": [[0, 2], [0.5, 3]]}]})");
    SceneDocument doc;
    std::string error;
    // Run is listed first while defaultState names Idle, so starting in Idle proves that the
    // setting wins over list order. The clips carry no "name" and are found by their file names
    // without the extension.
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Hero", "components": [
        {"type": "ClipPlayer", "clips": ["anim/idle.json", "anim/run.json", "anim/jump.json"]},
        {"type": "Animator", "defaultState": "Idle",
         "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Jump", "type": "Trigger"}],
         "states": [{"name": "Run", "clip": "run", "speed": 2}, {"name": "Idle", "clip": "idle"}, {"name": "Jump", "clip": "jump"}],
         "transitions": [
            {"from": "Idle", "to": "Run", "condition": {"parameter": "Speed", "op": ">", "value": 0.1}},
            {"from": "Run", "to": "Idle", "condition": {"parameter": "Speed", "op": "<", "value": 0.1}},
            {"from": "*", "to": "Jump", "condition": {"parameter": "Jump", "op": "trigger"}},
            {"from": "Jump", "to": "Idle"}]}]}]})",
                                 "scenes/Hero.json", doc, error))
        << error;
    SceneObject* hero = InstantiateScene(doc).front();
    auto* animator = hero->GetComponent<Animator>();
    auto* player = hero->GetComponent<ClipPlayer>();
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(log_.Lines().empty()) << Log::Format(log_.Lines().front());
    auto y = [&] { return hero->GetTransform().LocalPosition().y; };

    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(player->IsPlaying("idle"));
    animator->SetFloat("Speed", 1.0f);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(player->speed, 2.0f);
    EXPECT_FLOAT_EQ(y(), 1.0f);

    animator->SetTrigger(Animator::StringToHash("Jump"));
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
    EXPECT_FALSE(animator->GetBool("Jump"));  // taken by the transition
    // Five frames at 60 a second are about 0.08 s, well inside the 0.5 s clip, so the
    // unconditional way back to Idle is not due yet.
    Frames(5);
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");  // no second jump from the same trigger

    // Speed has to drop first: at 1 the Idle to Run condition (above 0.1) would hold and the
    // animator would not stay in Idle.
    animator->SetFloat("Speed", 0.0f);
    Frames(30);  // the jump clip ends: the transition without a condition goes back to Idle
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(player->IsPlaying("idle"));

    EXPECT_FALSE(animator->Play("Swim"));
    EXPECT_TRUE(log_.Contains("no state \"Swim\""));
}

TEST_F(AnimatorTest, ContentMistakesAreReported) {
    struct Case {
        const char* name;
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {"bad parameter type", R"({"type": "Animator", "parameters": [{"name": "A", "type": "Vector"}]})", "unknown parameter type \"Vector\""},
        {"bad op", R"({"type": "Animator", "transitions": [{"from": "A", "to": "B", "condition": {"parameter": "P", "op": ">="}}]})",
         "unknown condition \">=\""},
        {"comparison without value", R"({"type": "Animator", "transitions": [{"from": "A", "to": "B", "condition": {"parameter": "P", "op": ">"}}]})",
         "\">\" needs a number \"value\""},
        {"state without name", R"({"type": "Animator", "states": [{"clip": "x"}]})", "expected a \"name\" text"},
    };
    for (const Case& c : cases) {
        SceneDocument doc;
        std::string error;
        const std::string scene = std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}";
        EXPECT_FALSE(PrepareSceneText(scene, "scenes/Bad.json", doc, error)) << c.name;
        EXPECT_NE(error.find("scenes/Bad.json:1:"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }

    // Names that only mean something together are checked when the animator wakes.
    SceneDocument doc;
    std::string error;
    // This text is accepted, because each part is well formed by itself: Fly, Wings and the absent
    // ClipPlayer are only noticed on instantiation, as log lines and not as an error.
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator",
        "states": [{"name": "Idle", "clip": "idle"}],
        "transitions": [{"from": "Idle", "to": "Fly", "condition": {"parameter": "Wings", "op": "true"}}]}]}]})",
                                 "scenes/Hero.json", doc, error))
        << error;
    InstantiateScene(doc);
    EXPECT_TRUE(log_.Contains("transition to unknown state \"Fly\""));
    EXPECT_TRUE(log_.Contains("tests unknown parameter \"Wings\""));
    EXPECT_TRUE(log_.Contains("plays a clip, but there is no ClipPlayer"));
}

}  // namespace
