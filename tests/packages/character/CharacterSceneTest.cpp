// A level in miniature, built from content: the player walks with the keyboard, the camera
// follows, and the player's shots cure a robot, whose death is reported once.
#include <gtest/gtest.h>

#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/MovementTasks.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/Template.h"
#include "engine/input/Cursor.h"
#include "engine/input/Key.h"
#include "packages/character/AnimationParameters.h"
#include "packages/character/CharacterEvents.h"
#include "packages/character/DieAbility.h"
#include "packages/character/HitscanWeapon.h"
#include "packages/character/LookSettings.h"
#include "packages/character/ThirdPersonCamera.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

// The mover's centre sits 0.9 above the origin, so the origin is at the feet and a robot placed at
// y 0 stands on the floor. The health of 50 is chosen against the gun's damage of 25 in LEVEL: 50
// - 25 - 25 = 0, so the second hit kills.
constexpr const char* ROBOT = R"({"root": {
  "name": "Robot",
  "components": [
    {"type": "CharacterMover", "center": [0, 0.9, 0]},
    {"type": "CharacterHealth", "health": 50, "maxHealth": 50},
    {"type": "CharacterEvents"},
    {"type": "CharacterLocomotion"},
    {"type": "DieAbility"},
    {"type": "BehaviourTree", "treeJson": {"root": {"type": "Patrol", "speed": 2, "arrivalDistance": 0.6}}},
    {"type": "LocomotionDriver"}
  ]}})";

constexpr const char* FLASH = R"({"root": {"name": "Flash", "components": [{"type": "MuzzleFlash", "duration": 0.05}]}})";

// The floor box is 1 high and centred at y -0.5, so its top lies at y 0, where the player and
// robots stand. Robot 1 is straight ahead of the player at x 0, and the other two are 6 to either
// side, out of the line of fire. References such as "Player/Gun/Muzzle" are scene paths, so
// renaming or moving an object here means changing them too, along with the lookups in the test.
constexpr const char* LEVEL = R"({"objects": [
  {"name": "Input", "components": [{"type": "InputMappingManager", "mapFile": "input.json", "keepAcrossLoads": false}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "Player", "tag": "Player",
   "components": [
     {"type": "CharacterMover", "center": [0, 0.9, 0]},
     {"type": "CharacterHealth"},
     {"type": "CharacterEvents"},
     {"type": "CharacterLocomotion", "walkSpeed": 3},
     {"type": "CharacterInput", "disableCursor": true},
     {"type": "AnimationParameterTable"},
     {"type": "DieAbility"}
   ],
   "children": [
     {"name": "Gun", "position": [0, 1.4, 0.5],
      "components": [
        {"type": "HitscanWeapon", "damage": 25, "fireRate": 4, "muzzleFlash": "templates/Flash.json"},
        {"type": "WeaponPerspectiveProperties", "firePointLocation": "Player/Gun", "muzzleFlashLocation": "Player/Gun/Muzzle"}
      ],
      "children": [{"name": "Muzzle", "position": [0, 0, 0.3]}]}
   ]},
  {"name": "Camera", "components": [{"type": "ThirdPersonCamera", "target": "Player", "followSmoothTime": 0.05}]},
  {"template": "templates/Robot.json", "name": "Robot 1", "position": [0, 0, 12]},
  {"template": "templates/Robot.json", "name": "Robot 2", "position": [6, 0, 12]},
  {"template": "templates/Robot.json", "name": "Robot 3", "position": [-6, 0, 12]}
]})";

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string rather than an error, so a wrong path shows up only later, in whatever reads the text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CharacterSceneTest : public CharacterTest {};

TEST_F(CharacterSceneTest, PlayerWalksCameraFollowsAndAShotCuresARobotOnce) {
    testsupport::TempContent content;
    // The project's own key mapping is copied into the temporary content, because the level names
    // its map as plain "input.json". The files are written before the level is prepared and
    // instantiated, since it refers to them by name.
    content.Write("input.json", ReadFile(std::string(IB_SOURCE_CONTENT_DIR) + "/input.json"));
    content.Write("templates/Robot.json", ROBOT);
    content.Write("templates/Flash.json", FLASH);
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(LEVEL, "scenes/Level.json", doc, error)) << error;
    InstantiateScene(doc);

    // The robots patrol: Robot 1 keeps its post ahead of the player, the others walk a beat.
    std::vector<behaviourtree::BehaviourTree*> trees;
    // Gives one robot its beat by creating an object per point and handing the list to the Patrol
    // task in its tree. The template can't hold the waypoints, as each robot has different ones.
    // ASSERT_TRUE leaves only this lambda, not the whole test.
    auto route = [&](const char* robotName, std::vector<Vector3> points) {
        behaviourtree::ObjectList list;
        for (const Vector3& p : points) {
            SceneObject* waypoint = SceneObject::Create("Waypoint");
            waypoint->GetTransform().SetPosition(p);
            list.emplace_back(waypoint);
        }
        auto* tree = World::Get().FindByPath(robotName)->GetComponent<behaviourtree::BehaviourTree>();
        ASSERT_TRUE(tree && tree->FindTask<behaviourtree::Patrol>());
        tree->FindTask<behaviourtree::Patrol>()->SetWaypoints(std::move(list));
        trees.push_back(tree);
    };
    // A single waypoint at the robot's own position keeps Robot 1 at z 12, in front of the gun.
    route("Robot 1", {{0, 0, 12}});
    route("Robot 2", {{6, 0, 12}, {6, 0, 18}});
    route("Robot 3", {{-6, 0, 12}, {-6, 0, 18}});
    // Trees are ticked on request, as the game's scheduler does.
    auto Step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The trees tick before the world steps, so a move they ask for can take effect in the
            // same frame. This lambda hides the fixture's Step, and the rest of the test must use
            // it or the robots stand still.
            for (auto* tree : trees) tree->Tick();
            CharacterTest::Step(1);
        }
    };
    Step(2);

    SceneObject* player = World::Get().FindByPath("Player");
    SceneObject* camera = World::Get().FindByPath("Camera");
    ASSERT_TRUE(player && camera);
    auto* animation = player->GetComponent<AnimationParameterTable>();
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockMode(), CursorLockMode::Locked);

    int curedReports = 0;
    int deathNotifications = 0;
    auto* robot = World::Get().FindByPath("Robot 1");
    // The death is counted on two separate routes, the character's event and the health's own
    // callback, so a double report on either one shows. The attacker has to be the player itself,
    // although the weapon sits on the Gun child.
    robot->GetComponent<CharacterEvents>()->Register(CharacterEvents::ON_DEATH,
                                                     CharacterEvents::DeathHandler::Keyed(this, [&](Vector3, Vector3, SceneObject* attacker) {
                                                         ++curedReports;
                                                         EXPECT_EQ(attacker, player);
                                                     }));
    robot->GetComponent<CharacterHealth>()->onDeath.AddListener(
        Callback<Vector3, Vector3, SceneObject*>::Keyed(this, [&](Vector3, Vector3, SceneObject*) { ++deathNotifications; }));

    // Walk forward for a second.
    const Vector3 cameraStart = camera->GetTransform().Position();
    InputDevices::QueueKey(Key::W, true);
    Step(60);
    EXPECT_TRUE(animation->GetBool("Moving"));
    InputDevices::QueueKey(Key::W, false);
    Step(30);
    EXPECT_FALSE(animation->GetBool("Moving"));
    const Vector3 walked = player->GetTransform().Position();
    // Sixty frames are one second, so a walk speed of 3 gives z 3. The x check matters later as
    // well, because Robot 1 stands at x 0 and the shots have to reach it.
    EXPECT_NEAR(walked.z, 3.0f, 0.2f);
    EXPECT_NEAR(walked.x, 0.0f, 0.01f);
    // The player started at z 0, so its z is also the distance the camera should have moved. The
    // 30 frames after the key was released are half a second, ten times the follow smoothing of
    // 0.05, which lets the camera catch up.
    EXPECT_NEAR(camera->GetTransform().Position().z - cameraStart.z, walked.z, 0.05f);

    // Moving the mouse right turns the camera right; with the horizontal look inverted, left.
    auto* rig = camera->GetComponent<ThirdPersonCamera>();
    const float yaw0 = rig->yaw;
    // One motion is queued per frame, so the turn is spread over five frames of input.
    for (int i = 0; i < 5; ++i) {
        InputDevices::QueueMouseMotion(20, 0);
        Step(1);
    }
    const float turned = MathUtil::DeltaAngle(yaw0, rig->yaw);
    EXPECT_GT(turned, 1.0f);
    LookSettings::SetSource([] { return LookSettings{true, false, 1.0f}; });
    // Ten inverted motions against the earlier five outweigh any smoothed turn to the right that
    // was still under way when the angle was read.
    for (int i = 0; i < 10; ++i) {
        InputDevices::QueueMouseMotion(20, 0);
        Step(1);
    }
    EXPECT_LT(MathUtil::DeltaAngle(yaw0, rig->yaw), turned);
    // The source is static, so it would go on inverting the look if it were left set.
    LookSettings::SetSource({});
    Step(30);

    // Hold the trigger for a second: four shots; the second one kills, the rest hit a dead robot.
    auto* weapon = player->GetComponentInChildren<HitscanWeapon>();
    int shots = 0;
    weapon->onFire.AddListener(Callback<Vector3, Vector3, CharacterHealth*>::Keyed(this, [&](Vector3, Vector3, CharacterHealth*) { ++shots; }));
    InputDevices::QueueMouseButton(0, true);
    Step(60);
    InputDevices::QueueMouseButton(0, false);
    Step(2);
    // At a fire rate of 4 the shots come 0.25 seconds apart, at about 0, 0.25, 0.5 and 0.75. A
    // fifth may fall on the last frame, so only the lower bound is checked.
    EXPECT_GE(shots, 4);
    EXPECT_FALSE(weapon->IsInUse());
    EXPECT_FALSE(robot->GetComponent<CharacterHealth>()->IsAlive());
    EXPECT_TRUE(robot->GetComponent<DieAbility>()->IsActive());
    EXPECT_EQ(curedReports, 1);
    EXPECT_EQ(deathNotifications, 1);
    // All three robots come from one template, so this also shows that damage stays with the
    // instance that was hit.
    EXPECT_TRUE(World::Get().FindByPath("Robot 2")->GetComponent<CharacterHealth>()->IsAlive());
    EXPECT_TRUE(World::Get().FindByPath("Robot 3")->GetComponent<CharacterHealth>()->IsAlive());
    // The patrolling robots walked their beat meanwhile.
    EXPECT_GT(World::Get().FindByPath("Robot 2")->GetTransform().Position().z, 13.0f);
    // About 200 frames have passed, which at speed 2 is at most some 6.6 metres. A robot that
    // turned back near z 18 would therefore still be well beyond 13.
    EXPECT_GT(World::Get().FindByPath("Robot 3")->GetTransform().Position().z, 13.0f);
    // Catches logged failures that none of the checks above would notice.
    EXPECT_FALSE(log_.Contains("failed"));
}

}  // namespace
}  // namespace character::testing
