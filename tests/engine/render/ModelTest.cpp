/*
 * Checks what a Model component makes of a binary glTF file: its nodes become child objects, its
 * skin a renderer, and its clips move both. Most cases place the project's own robot in a
 * one-object scene, step some frames, then read node transforms or the computed skin. Poses change
 * only as frames run, so each case steps before it measures. Joint counts, node names and heights
 * are facts of that robot file, and editing the asset can break these tests.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/content/ModelAsset.h"
#include "engine/content/Template.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/NodeFollower.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ModelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
        RegisterAnimationTypes();
        // Points at the real content of the source tree, because the robot is too large to write
        // inline as the other tests do with their JSON.
        Assets::SetContentRoot(IB_SOURCE_CONTENT_DIR);
    }
    void TearDown() override {
        // Done before the base tear-down. Assets is static state, so what was loaded here does not
        // go away with the fixture object.
        Assets::Clear();
        EngineTest::TearDown();
    }
    // Builds a scene with one object, "Thing", and returns it. The argument is the inside of a
    // JSON array, so several components can be passed with commas between them. The check is an
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    SceneObject* Place(const std::string& components) {
        SceneDocument doc;
        std::string error;
        EXPECT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Thing", "components": [)" + components + "]}]}", "scenes/Test.json", doc, error)) << error;
        return InstantiateScene(doc).front();
    }
};

TEST_F(ModelTest, TheNodesBecomeObjectsWithRenderersAndFindablePoints) {
    SceneObject* robot = Place(R"({"type": "Model", "asset": "models/characters/robot.glb"})");
    auto* model = robot->GetComponent<Model>();
    ASSERT_TRUE(model);
    SceneObject* muzzle = model->FindNode("Muzzle");
    ASSERT_TRUE(muzzle);
    // Find takes a path relative to the object. With the robot's path "Thing", five characters,
    // the cut at six also removes the slash.
    EXPECT_EQ(robot->Find(muzzle->Path().substr(robot->Path().size() + 1)), muzzle);  // and by path
    EXPECT_TRUE(model->FindNode("Eye"));
    EXPECT_FALSE(model->FindNode("Tail"));
    std::vector<SkinnedMeshRenderer*> skins;
    robot->GetComponentsInChildren(skins);
    // Fatal on purpose, as the next lines index the first element.
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0]->JointCount(), 17u);
    EXPECT_EQ(skins[0]->SharedMaterial()->Name(), "Robot");
    // The designers' colliders are theirs: the model adds none.
    EXPECT_EQ(robot->Children().size(), model->Asset()->Roots().size());
}

TEST_F(ModelTest, AClipPlaysByItselfAndMovesTheSkinAndItsBounds) {
    SceneObject* robot = Place(R"({"type": "Model", "asset": "models/characters/robot.glb", "clip": "PatrolWalk"})");
    auto* model = robot->GetComponent<Model>();
    SkinnedMeshRenderer* skin = robot->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    SceneObject* foot = model->FindNode("Foot.L");
    ASSERT_TRUE(foot);
    Frames(1);
    ASSERT_TRUE(model->IsPlaying());
    // Taken after the first frame, when the clip already poses the foot. Taken earlier, the jump
    // from the rest pose could pass for walking.
    const Vector3 before = foot->GetTransform().Position();
    std::vector<float> palette;
    Vector3 lo0, hi0, lo1, hi1;
    skin->ComputeSkin(palette, lo0, hi0);
    // Twelve floats for each of the 17 joints, 204 in all.
    EXPECT_EQ(palette.size(), 17u * 12u);
    Frames(18);  // a quarter of the way through the 1.2 s stride
    EXPECT_GT((foot->GetTransform().Position() - before).Magnitude(), 0.05f);
    // The same vector is reused, so it is emptied to hand ComputeSkin the same starting state as
    // the first time.
    palette.clear();
    skin->ComputeSkin(palette, lo1, hi1);
    // A standing robot: about 2 m tall with its feet on the ground.
    EXPECT_NEAR(lo1.y, 0.0f, 0.25f);
    EXPECT_GT(hi1.y, 1.5f);
    EXPECT_LT(hi1.y, 3.0f);
    // The box follows the object.
    robot->GetTransform().SetPosition({10, 0, 0});
    palette.clear();
    // No frame runs between the move and this call, so the bounds must come from the current
    // transforms and not from a value stored during the last frame.
    skin->ComputeSkin(palette, lo1, hi1);
    // The centre of the box should shift by the 10 units moved. The half unit of slack is for the
    // pose, which is 18 frames further on than in the first measurement.
    EXPECT_NEAR((lo1.x + hi1.x) * 0.5f, (lo0.x + hi0.x) * 0.5f + 10.0f, 0.5f);
}

TEST_F(ModelTest, AnAnimatorOnTheObjectPosesTheModelInsteadOfItsClip) {
    SceneObject* robot = Place(R"({"type": "Model", "asset": "models/characters/robot.glb", "clip": "PatrolWalk"},
        {"type": "Animator", "parameters": [{"name": "Dead", "type": "Bool"}],
         "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Cured", "clip": "Cured", "loop": false}],
         "transitions": [{"from": "Idle", "to": "Cured", "duration": 0, "condition": {"parameter": "Dead", "op": "true"}}]})");
    auto* model = robot->GetComponent<Model>();
    auto* animator = robot->GetComponent<Animator>();
    Frames(2);
    EXPECT_FALSE(model->IsPlaying());  // its own clip stays off
    SceneObject* hips = model->FindNode("Hips");
    ASSERT_TRUE(hips);
    // Measured while the Animator is still in Idle, as the height to compare the kneeling pose
    // with.
    const float standing = hips->GetTransform().Position().y;
    animator->SetBool("Dead", true);
    // 2.5 seconds at 60 frames a second. The transition has no duration and the clip does not
    // loop, so the pose does not swing back to standing.
    Frames(150);
    EXPECT_EQ(animator->GetCurrentStateName(), "Cured");
    EXPECT_LT(hips->GetTransform().Position().y, standing - 0.2f);  // kneeling
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ModelTest, AFollowerSitsOnItsNodeAndAnUnknownOneIsReportedOnce) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [
        {"name": "Robot", "position": [3, 0, 1], "components": [{"type": "Model", "asset": "models/characters/robot.glb", "clip": "Idle"}]},
        {"name": "Flash", "components": [{"type": "NodeFollower", "model": "Robot", "node": "Muzzle"}]},
        {"name": "Lost", "components": [{"type": "NodeFollower", "model": "Robot", "node": "Nose"}]}]})",
                                 "scenes/Test.json", doc, error))
        << error;
    const auto roots = InstantiateScene(doc);
    // Several frames, so that a message written on every frame would be counted three times below.
    Frames(3);
    const Vector3 muzzle = roots[0]->GetComponent<Model>()->FindNode("Muzzle")->GetTransform().Position();
    // The idle clip keeps moving the node, so a match this close means the follower is placed
    // after the model has been posed in the same frame.
    EXPECT_LT((roots[1]->GetTransform().Position() - muzzle).Magnitude(), 1e-4f);
    EXPECT_EQ(log_.Count("no node \"Nose\""), 1u);
}

TEST_F(ModelTest, ABrokenOrMissingModelIsAContentErrorNamingTheFile) {
    struct Case {
        const char* asset;
        const char* message;
    };
    // Takes over as the content root from the one chosen in SetUp, so both names are looked up in
    // the temporary folder.
    testsupport::TempContent content;
    // The text opens with the four letters that start a real glTF binary, so those alone must not
    // be enough to accept it.
    content.Write("models/bad.glb", "glTF but not really");
    for (const Case c : {Case{"models/bad.glb", "models/bad.glb: not a glTF binary file"}, Case{"models/none.glb", "models/none.glb"}}) {
        SceneDocument doc;
        std::string error;
        EXPECT_FALSE(PrepareSceneText(std::string(R"({"objects": [{"name": "X", "components": [{"type": "Model", "asset": ")") + c.asset + "\"}]}]}",
                                      "scenes/Test.json", doc, error));
        // The error carries both places: where the scene names the asset, and which asset file is
        // at fault.
        EXPECT_NE(error.find("scenes/Test.json:1:"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
