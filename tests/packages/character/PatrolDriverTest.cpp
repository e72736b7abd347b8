#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/content/Template.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/MovementTasks.h"

using namespace engine;

namespace {

constexpr const char* LEVEL = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "A", "position": [0, 0, 8]}, {"name": "B", "position": [8, 0, 8]},
  {"name": "Robot 1", "position": [0, 0, 0], "components": [
    {"type": "CharacterMover", "center": [0, 0.9, 0]}, {"type": "CharacterHealth"}, {"type": "CharacterLocomotion", "walkSpeed": 4},
    {"type": "BehaviourTree"}, {"type": "LocomotionDriver"}]}
]})";

class PatrolDriverTest : public character::testing::CharacterTest {};

TEST_F(PatrolDriverTest, APatrolTreeWalksARobotThroughItsWaypointsWithTheLocomotion) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(LEVEL, "scenes/Patrol.json", doc, error)) << error;
    InstantiateScene(doc);
    SceneObject* robot = World::Get().FindByPath("Robot 1");
    auto* tree = robot->GetComponent<behaviourtree::BehaviourTree>();
    tree->SetTreeText(R"({"root": {"type": "Patrol", "speed": 4, "arrivalDistance": 0.6}})");
    tree->FindTask<behaviourtree::Patrol>()->SetWaypoints({Ref<SceneObject>(World::Get().FindByPath("A")), Ref<SceneObject>(World::Get().FindByPath("B"))});

    auto distanceTo = [&](const char* name) {
        Vector3 d = World::Get().FindByPath(name)->GetTransform().Position() - robot->GetTransform().Position();
        d.y = 0;
        return d.Magnitude();
    };
    bool reachedA = false, reachedB = false;
    for (int i = 0; i < 600 && !(reachedA && reachedB); ++i) {
        tree->Tick();  // ticked on request, as the game's scheduler does
        Step(1);
        reachedA = reachedA || distanceTo("A") < 1.0f;
        reachedB = reachedB || (reachedA && distanceTo("B") < 1.0f);
    }
    EXPECT_TRUE(reachedA);
    EXPECT_TRUE(reachedB);
    EXPECT_NEAR(robot->GetTransform().Position().y, 0.0f, 0.1f);  // walked on the floor, not flown
}

}  // namespace
