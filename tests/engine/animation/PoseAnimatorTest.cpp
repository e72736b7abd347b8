/*
 * Drives an Animator through simulated frames and checks which state it is in and which clips it
 * poses. SetUp builds a hero from scene JSON with the Animator beside a FakePose, which records
 * the clip times and weights it is handed. Tests set parameters, run Frames, then read the state
 * and the recorded pose. The last two tests load faulty scenes and look for the message in the log
 * or in the load error.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PoseTarget.h"
#include "engine/content/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Stands in for a model: clips of known lengths, and the weights and times of the last pose.
class FakePose : public Behaviour, public PoseTarget {
public:
    static void Reflect(TypeBuilder<FakePose>&) {}
    struct Sample {
        float time = 0, weight = 0;
    };
    std::map<std::string, float> lengths{{"Idle", 2.0f}, {"Walk", 1.0f}, {"Run", 0.5f}, {"Shoot", 0.4f}, {"Die", 1.2f}};
    std::map<std::string, Sample> last;
    std::vector<std::string> names;
    int poses = 0;

    // A clip's index is its place in the map's sorted order, so Die is 0, Idle 1, Run 2, Shoot 3
    // and Walk 4. The other methods turn the index back with std::next, so lengths must not gain
    // or lose names while an index is in use.
    int FindPoseClip(std::string_view name) const override {
        int i = 0;
        for (const auto& [n, l] : lengths) {
            if (n == name) return i;
            ++i;
        }
        return -1;
    }
    float PoseClipLength(int clip) const override { return std::next(lengths.begin(), clip)->second; }
    // Clearing here makes a clip that is left out of a pose read as weight 0 afterwards, not as
    // its value from an earlier pose.
    void BeginPose() override { last.clear(); }
    // A clip added twice in one pose keeps the later time and weight; weights are not summed.
    void AddPoseClip(int clip, float time, float weight) override { last[std::next(lengths.begin(), clip)->first] = {time, weight}; }
    void EndPose() override { ++poses; }
    float Weight(const std::string& clip) const { return last.count(clip) ? last.at(clip).weight : 0.0f; }
    float Time(const std::string& clip) const { return last.count(clip) ? last.at(clip).time : -1.0f; }
};

class PoseAnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimationTypes();
        TypeRegistry::Get().Register<FakePose>("FakePose");
        SceneDocument doc;
        std::string error;
        ASSERT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Hero", "components": [
            {"type": "FakePose"},
            {"type": "Animator", "defaultState": "Idle",
             "parameters": [{"name": "Moving", "type": "Bool"}, {"name": "Speed", "type": "Float"},
                            {"name": "Shoot", "type": "Trigger"}, {"name": "Dead", "type": "Bool"}],
             "states": [{"name": "Idle", "clip": "Idle"},
                        {"name": "Move", "parameter": "Speed", "blend": [{"clip": "Walk", "threshold": 0}, {"clip": "Run", "threshold": 1}]},
                        {"name": "Shoot", "clip": "Shoot", "loop": false},
                        {"name": "Die", "clip": "Die", "loop": false}],
             "transitions": [
                {"from": "Idle", "to": "Die", "duration": 0, "condition": {"parameter": "Dead", "op": "true"}},
                {"from": "Move", "to": "Die", "duration": 0, "condition": {"parameter": "Dead", "op": "true"}},
                {"from": "Idle", "to": "Shoot", "duration": 0.1, "condition": {"parameter": "Shoot", "op": "trigger"}},
                {"from": "Idle", "to": "Move", "duration": 0.2, "condition": {"parameter": "Moving", "op": "true"}},
                {"from": "Move", "to": "Idle", "condition": {"parameter": "Moving", "op": "false"}},
                {"from": "Shoot", "to": "Idle", "duration": 0}]}]}]})",
                                     "scenes/Hero.json", doc, error))
            << error;
        // Reached only when the scene text was accepted: the ASSERT above returns from SetUp, and
        // gtest then skips the test body.
        hero_ = InstantiateScene(doc).front();
        animator_ = hero_->GetComponent<Animator>();
        pose_ = hero_->GetComponent<FakePose>();
        ASSERT_TRUE(log_.Lines().empty()) << Log::Format(log_.Lines().front());
    }
    SceneObject* hero_ = nullptr;
    Animator* animator_ = nullptr;
    FakePose* pose_ = nullptr;
};

TEST_F(PoseAnimatorTest, SpeedBlendsWalkAndRunInStep) {
    animator_->SetBool("Moving", true);
    animator_->SetFloat("Speed", 0.5f);
    Frames(30);  // past the 0.2 s fade
    ASSERT_EQ(animator_->GetCurrentStateName(), "Move");
    EXPECT_FALSE(animator_->IsFading());
    EXPECT_NEAR(pose_->Weight("Walk"), 0.5f, 1e-4f);
    EXPECT_NEAR(pose_->Weight("Run"), 0.5f, 1e-4f);
    // In step: both clips the same fraction through, whatever their lengths.
    EXPECT_NEAR(pose_->Time("Walk") / 1.0f, pose_->Time("Run") / 0.5f, 1e-4f);
    struct Case {
        float speed, walk, run;
    };
    // Speeds outside the 0 to 1 thresholds clamp to the nearer clip; inside, 0.25 lies a quarter
    // of the way, giving Walk 0.75 and Run 0.25. One frame is enough, as the blend follows the
    // parameter without a fade.
    for (const Case c : {Case{-1, 1, 0}, Case{0, 1, 0}, Case{0.25f, 0.75f, 0.25f}, Case{1, 0, 1}, Case{3, 0, 1}}) {
        animator_->SetFloat("Speed", c.speed);
        Frames(1);
        EXPECT_NEAR(pose_->Weight("Walk"), c.walk, 1e-4f) << c.speed;
        EXPECT_NEAR(pose_->Weight("Run"), c.run, 1e-4f) << c.speed;
    }
}

TEST_F(PoseAnimatorTest, TransitionsCrossFadeOverTheirDuration) {
    Frames(2);
    animator_->SetBool("Moving", true);
    Frames(1);  // the transition: the first fading frame
    ASSERT_TRUE(animator_->IsFading());
    Frames(5);  // 6/60 = 0.1 s into a 0.2 s fade
    // Walk carries the whole of Move's share, as Speed is never set here and the blend sits at the
    // Walk end.
    EXPECT_NEAR(pose_->Weight("Idle"), 0.5f, 0.02f);
    EXPECT_NEAR(pose_->Weight("Walk"), 0.5f, 0.02f);
    // 16 frames in all are 0.27 s, past the 0.2 s fade.
    Frames(10);
    EXPECT_FALSE(animator_->IsFading());
    EXPECT_EQ(pose_->Weight("Idle"), 0.0f);
    EXPECT_NEAR(pose_->Weight("Walk"), 1.0f, 1e-5f);
}

TEST_F(PoseAnimatorTest, AOneShotHoldsItsLastPoseThenFinishes) {
    Frames(2);
    animator_->SetTrigger("Shoot");
    Frames(1);
    ASSERT_EQ(animator_->GetCurrentStateName(), "Shoot");
    Frames(22);  // 0.38 s of 0.4
    EXPECT_EQ(animator_->GetCurrentStateName(), "Shoot");
    // 26 frames are 0.43 s, past the clip's 0.4 s. The transition from Shoot to Idle has no
    // condition, so the end of the clip is what lets it fire.
    Frames(3);
    EXPECT_EQ(animator_->GetCurrentStateName(), "Idle");

    animator_->SetBool("Dead", true);
    // Two seconds is well past the 1.2 s clip. Die does not loop and no transition leaves it, so
    // the state stays and the time stops at 1.2.
    Frames(120);
    EXPECT_EQ(animator_->GetCurrentStateName(), "Die");
    EXPECT_NEAR(pose_->Time("Die"), 1.2f, 1e-4f);  // lying still at the clip's end
    EXPECT_NEAR(pose_->Weight("Die"), 1.0f, 1e-5f);
}

TEST_F(PoseAnimatorTest, ABlendWithUnknownClipsOrParameterIsReported) {
    SceneDocument doc;
    std::string error;
    // Misspelled clip and parameter names pass the text stage; they are reported in the log once
    // the scene is instantiated.
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Odd", "components": [
        {"type": "FakePose"},
        {"type": "Animator", "states": [{"name": "Move", "parameter": "Sped", "blend": [{"clip": "Wlak", "threshold": 0}]}]}]}]})",
                                 "scenes/Odd.json", doc, error))
        << error;
    InstantiateScene(doc);
    EXPECT_TRUE(log_.Contains("the model has no clip \"Wlak\""));
    EXPECT_TRUE(log_.Contains("blends by unknown parameter \"Sped\""));
}

TEST_F(PoseAnimatorTest, BlendStatesAreCheckedAsTheyLoad) {
    struct Case {
        const char* state;
        const char* message;
    };
    // Equal thresholds are refused, so they must rise strictly, and an empty blend list is refused
    // like a missing one. A 1 is not taken for true.
    const Case cases[] = {
        {R"({"name": "A", "clip": "Idle", "parameter": "Speed", "blend": [{"clip": "Walk", "threshold": 0}]})", "not both"},
        {R"({"name": "A", "blend": [{"clip": "Walk", "threshold": 0}]})", "expected a \"parameter\" text"},
        {R"({"name": "A", "parameter": "Speed", "blend": [{"clip": "Walk", "threshold": 1}, {"clip": "Run", "threshold": 1}]})", "thresholds must rise"},
        {R"({"name": "A", "parameter": "Speed", "blend": []})", "expected a list"},
        {R"({"name": "A", "clip": "Idle", "parameter": "Speed"})", "belongs to a \"blend\""},
        {R"({"name": "A", "clip": "Idle", "loop": 1})", "expected true or false"},
    };
    for (const Case& c : cases) {
        SceneDocument doc;
        std::string error;
        const std::string text = std::string(R"({"objects": [{"name": "Odd", "components": [{"type": "Animator", "states": [)") + c.state + "]}]}]}";
        // No pose component is in this scene: these faults are found from the text alone.
        EXPECT_FALSE(PrepareSceneText(text, "scenes/Odd.json", doc, error)) << c.state;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
