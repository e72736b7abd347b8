/*
 * Drives robots over a floor through the behaviour tree, the locomotion driver and the
 * line-of-sight query, stepping the world between checks. The patrol test builds its scene from
 * JSON text and ticks the tree itself before each step, while the other two place their objects in
 * code. Walking and turning are read back from the robot's transform, so a check covers the path
 * from the request down to the moved body.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/content/Template.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/MovementTasks.h"
#include "packages/character/LocomotionDriver.h"
#include "packages/character/PhysicsLineOfSight.h"

using namespace engine;

namespace {

// The floor box is 1 high and centred at y -0.5, so its top lies at y 0, the height of the robot
// and the waypoints.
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
    // The waypoints are scene objects, so they are handed to the task once the tree text has
    // created it.
    tree->FindTask<behaviourtree::Patrol>()->SetWaypoints({Ref<SceneObject>(World::Get().FindByPath("A")), Ref<SceneObject>(World::Get().FindByPath("B"))});

    auto distanceTo = [&](const char* name) {
        Vector3 d = World::Get().FindByPath(name)->GetTransform().Position() - robot->GetTransform().Position();
        d.y = 0;
        return d.Magnitude();
    };
    bool reachedA = false, reachedB = false;
    // The route is 8 units to A and 8 more to B, about 4 s at speed 4; the step limit ends the
    // loop if the robot gets stuck.
    for (int i = 0; i < 600 && !(reachedA && reachedB); ++i) {
        tree->Tick();  // ticked on request, as the game's scheduler does
        Step(1);
        reachedA = reachedA || distanceTo("A") < 1.0f;
        // B counts after A has been reached, which checks the order. The limit of 1.0 is wider
        // than the arrival distance of 0.6, so the robot comes inside it before the patrol moves
        // on.
        reachedB = reachedB || (reachedA && distanceTo("B") < 1.0f);
    }
    EXPECT_TRUE(reachedA);
    EXPECT_TRUE(reachedB);
    EXPECT_NEAR(robot->GetTransform().Position().y, 0.0f, 0.1f);  // walked on the floor, not flown
}

TEST_F(PatrolDriverTest, StandingTheDriverTurnsTheRobotAtTheLocomotionsRateAndADeadOneNotAtAll) {
    Floor();
    SceneObject* robot = Character("Robot", Vector3(0, 0, 0));
    robot->GetComponent<character::CharacterLocomotion>()->rotationSpeed = 90;
    auto* driver = robot->AddComponent<character::LocomotionDriver>();
    Step(1);
    driver->TurnTowards(Vector3(-10, 0, 0));  // a quarter turn to the left
    // At 90 degrees a second, 30 steps of 1/60 s cover 45 of the 90 degrees. The 40 steps after
    // that could cover 60, so the turn must also stop on its target.
    Step(30);
    EXPECT_NEAR(Vector3::Angle(robot->GetTransform().Forward(), Vector3(-1, 0, 0)), 45.0f, 2.0f);
    EXPECT_NEAR(robot->GetTransform().Position().x, 0.0f, 1e-3f);  // turning on the spot
    Step(40);
    EXPECT_NEAR(Vector3::Angle(robot->GetTransform().Forward(), Vector3(-1, 0, 0)), 0.0f, 0.5f);
    // A destination ends the turn.
    driver->SetDestination(Vector3(0, 0, 10));
    Step(60);
    EXPECT_GT(robot->GetTransform().Position().z, 1.0f);

    driver->TurnTowards(Vector3(10, 0, 0));
    // The turn is requested while the robot lives, so death has to stop a turn that is already
    // set.
    robot->GetComponent<character::CharacterHealth>()->Kill();
    const Quaternion before = robot->GetTransform().Rotation();
    Step(30);
    EXPECT_EQ(robot->GetTransform().Rotation(), before);
}

TEST_F(PatrolDriverTest, SightIsBlockedBySceneryNotByCharactersOrTriggers) {
    Floor();
    Character("Bystander", Vector3(0, 0, 5));
    auto* volume = SceneObject::Create("Volume");
    volume->GetTransform().SetPosition(Vector3(0, 1, 8));
    auto* trigger = volume->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = Vector3(3, 3, 1);
    trigger->Refresh();
    Step(1);
    const Vector3 eye(0, 1.5f, 0);
    // The line runs past z 5, where the bystander stands, and through the trigger, which fills z
    // 7.5 to 8.5 and y -0.5 to 2.5.
    EXPECT_TRUE(character::PhysicsLineOfSight(eye, Vector3(0, 1.5f, 12)));
    auto* wall = SceneObject::Create("Wall");
    wall->GetTransform().SetPosition(Vector3(0, 1.5f, 10));
    wall->AddComponent<BoxCollider>()->size = Vector3(3, 3, 0.3f);
    wall->GetComponent<BoxCollider>()->Refresh();
    Step(1);
    EXPECT_FALSE(character::PhysicsLineOfSight(eye, Vector3(0, 1.5f, 12)));
    EXPECT_TRUE(character::PhysicsLineOfSight(eye, Vector3(0, 1.5f, 9)));  // short of the wall
    // A line of no length counts as clear.
    EXPECT_TRUE(character::PhysicsLineOfSight(eye, eye));
}

}  // namespace
