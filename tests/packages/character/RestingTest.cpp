/*
 * Teleports a standing robot into a thin trigger volume again and again, and checks that the
 * volume's counter rises by exactly one each time, however long the robot rested before.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/content/Template.h"
#include "packages/character/CharacterHealth.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
    int enters = 0;
    void OnBodyEnter(Collider&) override { ++enters; }
};

constexpr const char* LEVEL = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "Volume", "position": [10, 0.05, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 0.2, 4]}]},
  {"name": "Robot", "components": [{"type": "CharacterMover", "center": [0, 0.9, 0]}, {"type": "CharacterHealth"}, {"type": "CharacterLocomotion"}]}
]})";

class RestingTest : public character::testing::CharacterTest {};

TEST_F(RestingTest, ARestingRobotTeleportedIntoAVolumeIsSeenAtTheNextStep) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(LEVEL, "scenes/Rest.json", doc, error)) << error;
    InstantiateScene(doc);
    auto* counter = World::Get().FindByPath("Volume")->AddComponent<Counter>();
    auto* robot = World::Get().FindByPath("Robot")->GetComponent<CharacterMover>();
    // Rests of 30 to 53 steps vary where the teleport falls between two fixed steps, since frames
    // and fixed steps differ in length.
    for (int phase = 0; phase < 24; ++phase) {
        SCOPED_TRACE(phase);
        // Moving out first makes the later arrival a new enter; the counter runs on through the
        // phases, so it is compared with its value before the jump.
        robot->Teleport(Vector3(-10, 0, 0));
        Step(30 + phase);
        const int before = counter->enters;
        robot->Teleport(Vector3(10, 0.05f, 0));
        Step(3);
        EXPECT_EQ(counter->enters, before + 1);
    }
}

}  // namespace
