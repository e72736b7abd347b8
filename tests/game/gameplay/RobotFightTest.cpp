/*
 * Lets a guard and the player meet in a small arena and watches the fight play out over game time.
 * The guard runs the shipped behaviour tree, copied into the test's content, with a gun set up to
 * hit hard. Each test chooses which way the guard faces and whether a wall stands between the two,
 * then reads health, facing, the visible panel or the hum. The player never acts by himself, so
 * what changes comes from the guard or from the test's own calls.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/SceneObject.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/LocomotionDriver.h"
#include "tests/game/gameplay/FightFixture.h"

using namespace engine;

namespace {

// The shipped guard's tree, on a robot whose gun hits hard and never misses.
constexpr const char* ROBOT = R"({"root": {"name": "Robot", "tag": "Enemy", "components": [
    {"type": "CharacterMover", "center": [0, 0.9, 0], "radius": 0.45}, {"type": "CharacterHealth", "health": 50, "maxHealth": 50},
    {"type": "CharacterEvents"}, {"type": "CharacterLocomotion", "walkSpeed": 2}, {"type": "DieAbility"},
    {"type": "BehaviourTree", "tree": "ai/RobotSentry.json"}, {"type": "LocomotionDriver"}, {"type": "Robot"}, {"type": "RobotCombat", "_humSource": "Robot/Hum", "_humDistance": 12}],
  "children": [{"name": "Gun", "position": [0.45, 1.3, 0.35], "components": [
      {"type": "HitscanWeapon", "useCharacterInput": false, "damage": 30, "fireRate": 5, "range": 30, "maxAimAngle": 25},
      {"type": "WeaponPerspectiveProperties", "firePointLocation": "Robot/Gun"}]},
    {"name": "Hum", "components": [{"type": "AudioSource", "clip": "sounds/hum.wav", "loop": true, "playOnAwake": false}]}]}})";

// With 100 health against 30 damage a shot, three hits leave 10 and the fourth kills. At z -8 he
// is inside both the gun's range of 30 and the hum distance of 12.
constexpr const char* PLAYER = R"({"name": "Player", "tag": "Player", "position": [0, 0, -8], "components": [
    {"type": "CharacterMover", "center": [0, 0.9, 0]}, {"type": "CharacterHealth", "health": 100, "maxHealth": 100}, {"type": "CharacterEvents"},
    {"type": "CharacterLocomotion"}, {"type": "DieAbility"}, {"type": "PlayerCharacter"}, {"type": "ShowDeathScreen"}]})";

class RobotFightTest : public gametest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        // The tree is read from the source content, so a change to the shipped guard is tested
        // here without a second copy to maintain.
        std::ifstream tree(std::string(IB_SOURCE_CONTENT_DIR) + "/ai/RobotSentry.json");
        std::stringstream text;
        text << tree.rdbuf();
        content_.Write("ai/RobotSentry.json", text.str());
        content_.Write("templates/Robot.json", ROBOT);
        WriteClip("sounds/hum.wav", 1.0);
    }
    // A level: the player 8 m south of a guard at the origin who faces `robotYaw` and walks a
    // round of two points beside where it stands; with a wall between them or not.
    void Level(float robotYaw, bool wall) {
        // The robot's template and tree must already be written when this starts the scene.
        std::string objects = std::string(R"({"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"},
            {"name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "BoxCollider"}]}, )") + PLAYER;
        // The wall stands halfway between the two, from the ground up to 4 and 8 wide, so it
        // covers the straight line from the gun at height 1.3 to the player.
        if (wall) objects += R"(, {"name": "Wall", "position": [0, 2, -4], "scale": [8, 4, 0.4], "components": [{"type": "BoxCollider"}]})";
        // The route's points lie 0.3 to either side of the origin, so the guard has a patrol to
        // walk while its distance to the player stays close to 8.
        objects += R"(, {"name": "Robots", "components": [{"type": "AssignPatrolPoints"}], "children": [
            {"template": "templates/Robot.json", "name": "Robot", "rotation": [0, )" + std::to_string(robotYaw) + R"(, 0]},
            {"name": "Route", "components": [{"type": "PatrolPointsGroup"}], "children": [{"name": "A", "position": [0.3, 0, 0]}, {"name": "B", "position": [-0.3, 0, 0]}]}]})";
        Scene("Level1", "{\"objects\": [" + objects + "]}");
        Start("Level1");
    }
    static character::CharacterHealth* Health(const std::string& path) { return Find(path)->GetComponent<character::CharacterHealth>(); }
    // Degrees between the robot's facing and the way to the player, on the ground.
    static float OffPlayer() {
        Vector3 forward = Find("Robots/Robot")->GetTransform().Forward();
        Vector3 to = Find("Player")->GetTransform().Position() - Find("Robots/Robot")->GetTransform().Position();
        // With the heights removed, the result is the plain angle on the ground, from 0 when he is
        // straight ahead to 180 when he is right behind.
        forward.y = to.y = 0;
        return Vector3::Angle(forward, to);
    }
};

TEST_F(RobotFightTest, AGuardShootsThePlayerOnlyWithALineOfSightAndHisDeathBringsTheLoseScreen) {
    struct Case {
        bool wall;
        bool dies;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        Restart();
        // Level1 is written anew with or without the wall, so the earlier build must not be used
        // again.
        built_ = false;
        // At yaw 0 the guard looks along positive z; half a turn points it at the player on the
        // negative side.
        Level(180.0f, c.wall);  // facing the player
        Seconds(10);
        EXPECT_EQ(Health("Player")->IsAlive(), !c.dies) << (c.wall ? "behind a wall" : "in the open");
        // Stricter than being alive: behind the wall he may not lose a single point.
        EXPECT_EQ(Health("Player")->Value() < 100.0f, c.dies) << (c.wall ? "behind a wall" : "in the open");
        EXPECT_EQ(Shown(), std::vector<std::string>{c.dies ? "Lose" : "Hud"}) << (c.wall ? "behind a wall" : "in the open");
    }
}

TEST_F(RobotFightTest, AGuardShotFromBehindTurnsAndAnswersAndACuredOneStops) {
    Level(0.0f, false);  // its back to the player
    auto humming = [] { return Find("Robots/Robot/Hum")->GetComponent<AudioSource>()->IsPlaying(); };
    Seconds(3);
    EXPECT_TRUE(humming());  // the player is 8 m off: he hears it
    EXPECT_EQ(Health("Player")->Value(), 100.0f);  // never noticed
    // Starts at 180 degrees. The looser bound leaves room for the guard's movement on its round.
    EXPECT_GT(OffPlayer(), 120.0f);

    // Ten of its 50 points leave the guard alive, and naming the player as the source tells it
    // whom to answer.
    Health("Robots/Robot")->Damage(10, Vector3(), Vector3(), Find("Player"));
    Seconds(3);
    EXPECT_LT(OffPlayer(), 10.0f);
    EXPECT_LT(Health("Player")->Value(), 100.0f);

    // Taken just before the cure, so any shot fired in the five seconds afterwards would show as a
    // difference.
    const float health = Health("Player")->Value();
    Health("Robots/Robot")->Kill();
    auto* tree = Find("Robots/Robot")->GetComponent<behaviourtree::BehaviourTree>();
    // Checked without a frame in between: the death itself must switch off the tree and the
    // driver.
    EXPECT_FALSE(tree->Enabled());
    EXPECT_FALSE(Find("Robots/Robot")->GetComponent<character::LocomotionDriver>()->Enabled());
    Seconds(5);
    EXPECT_EQ(Health("Player")->Value(), health);
    EXPECT_FALSE(humming());
}

TEST_F(RobotFightTest, ARobotHumsOnlyWhileThePlayerIsNearEnoughToHearIt) {
    // The wall keeps the guard from shooting, and the hum must still play, since it depends on
    // distance and not on sight.
    Level(0.0f, true);
    Seconds(1);
    EXPECT_TRUE(Find("Robots/Robot/Hum")->GetComponent<AudioSource>()->IsPlaying());
    // Moves him from 8 to 15 units away, past the hum distance of 12.
    Find("Player")->GetComponent<character::CharacterLocomotion>()->Teleport(Vector3(0, 0, -15));
    Seconds(1);
    EXPECT_FALSE(Find("Robots/Robot/Hum")->GetComponent<AudioSource>()->IsPlaying());
}

}  // namespace
