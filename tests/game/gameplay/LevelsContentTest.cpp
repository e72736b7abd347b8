// The shipped levels, started headless: each is a fight of its own, harder than the one before.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Backend.h"
#include "engine/math/Quaternion.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "game/gameplay/BehaviourUpdater.h"
#include "game/gameplay/LevelEndVolume.h"
#include "game/gameplay/PlayerKillVolume.h"
#include "game/gameplay/Robot.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/MovementTasks.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/HitscanWeapon.h"

namespace {

// One test parameter: the scene to start and the number of robots it is expected to hold.
struct Level {
    const char* scene;
    int robots;
};

// Runs the real engine on the shipped content with a headless backend, instead of on scenes
// written by the test. The engine is started and shut down for each level, so nothing carries over
// from one to the next.
class LevelsContentTest : public ::testing::TestWithParam<Level> {
protected:
    void SetUp() override {
        game::RegisterTypes();
        // The scene's name is part of the folder's name, which keeps the data of the levels apart.
        dataDir_ = std::filesystem::temp_directory_path() / ("ib-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + GetParam().scene);
        engine::EngineOptions options;
        options.contentDir = IB_SOURCE_CONTENT_DIR;
        options.dataDir = dataDir_;
        options.firstScene = GetParam().scene;
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
        // A few frames let the scene's objects start and the behaviour trees get built before
        // anything is checked.
        for (int i = 0; i < 3; ++i) engine::Engine::Frame(backend_);
    }
    void TearDown() override {
        // The engine goes down first so that it is done with the data folder before the folder is
        // removed. The error code overload keeps a failed removal from throwing out of the
        // teardown.
        engine::Engine::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    static engine::SceneObject* Find(const std::string& path) { return engine::World::Get().FindByPath(path); }

    engine::HeadlessBackend backend_;
    std::filesystem::path dataDir_;
    // As a member it is constructed before SetUp starts the engine, so it is in place while the
    // level loads.
    engine::LogCapture log_;
};

TEST_P(LevelsContentTest, EveryRobotPatrolsItsOwnRouteUnderTheUpdaterAndOnlyThePlayerEndsTheLevel) {
    const auto robots = engine::FindObjectsOfType<game::Robot>();
    ASSERT_EQ(static_cast<int>(robots.size()), GetParam().robots);
    auto* updater = Find("Robots")->GetComponent<game::BehaviourUpdater>();
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(static_cast<int>(updater->Behaviors().size()), GetParam().robots);
    // Shared by all robots of the level: insert reports false for a waypoint already present, so
    // two routes may not share a point and one route may not list a point twice.
    std::set<const engine::SceneObject*> waypoints;
    for (game::Robot* robot : robots) {
        const std::string name = robot->Object().Name();
        EXPECT_EQ(robot->Object().Parent(), Find("Robots")) << name;
        auto* tree = robot->Object().GetComponent<behaviourtree::BehaviourTree>();
        ASSERT_NE(tree, nullptr) << name;
        EXPECT_TRUE(tree->IsBuilt()) << name;
        auto* patrol = tree->FindTask<behaviourtree::Patrol>();
        ASSERT_NE(patrol, nullptr) << name;
        // A patrol needs two points at least, or the robot would have nowhere to walk to.
        ASSERT_GE(patrol->Waypoints()->size(), 2u) << name;
        for (const auto& point : *patrol->Waypoints()) EXPECT_TRUE(waypoints.insert(point.Get()).second) << name << ": a waypoint of another route";
        EXPECT_EQ(robot->Object().GetComponent<engine::CharacterMover>()->layer, 8) << name;
    }
    auto* end = Find("EndVolume");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetComponent<engine::BoxCollider>()->layer, 9);
    // Robots move on layer 8 and the end volume lies on layer 9. With that pair switched off, a
    // robot that walks through the volume cannot finish the level.
    EXPECT_FALSE(engine::Physics::World().LayersCollide(8, 9));
    // The hazards are marked: a glowing pad and a light over it.
    ASSERT_NE(Find("KillVolume"), nullptr);
    EXPECT_NE(Find("KillVolume")->GetComponent<game::PlayerKillVolume>(), nullptr);
    EXPECT_TRUE(Find("KillVolume/Pad")->GetComponent<engine::MeshRenderer>()->IsActiveAndEnabled());
    EXPECT_NE(Find("KillVolume/Glow"), nullptr);

    // A robot's model flinches at a hit and fires at what its weapon is turned on; once cured it
    // takes the cured look on the renderers its model made, and drops its item.
    engine::SceneObject* first = &robots.front()->Object();
    auto* animator = first->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // One point of damage is enough for a flinch and leaves the robot alive for the shooting check
    // that follows.
    first->GetComponent<character::CharacterHealth>()->Damage(1, first->GetTransform().Position(), {}, nullptr);
    bool flinched = false;  // a robot out of the camera's sight is posed only every few frames
    // The state is read after each frame and the loop stops at the first sighting, since the
    // animation could be over again if it were read once at the end.
    for (int i = 0; i < 10 && !flinched; ++i) {
        engine::Engine::Frame(backend_);
        flinched = animator->GetCurrentStateName() == "Hit";
    }
    EXPECT_TRUE(flinched) << animator->GetCurrentStateName();
    // Lets the flinch run out, so that it does not get in the way of the shooting animation.
    for (int i = 0; i < 60; ++i) engine::Engine::Frame(backend_);
    engine::Vector3 toPlayer = Find("Player")->GetTransform().Position() - first->GetTransform().Position();
    // Dropping the height difference makes this a turn about the vertical axis alone, so the robot
    // stays upright.
    toPlayer.y = 0.0f;
    first->GetTransform().SetRotation(engine::Quaternion::LookRotation(toPlayer.Normalized()));
    ASSERT_TRUE(first->Find("Gun")->GetComponent<character::HitscanWeapon>()->TryFire(*Find("Player")));
    bool shot = false;
    for (int i = 0; i < 20 && !shot; ++i) {
        engine::Engine::Frame(backend_);
        shot = animator->GetCurrentStateName() == "Shoot";
    }
    EXPECT_TRUE(shot) << animator->GetCurrentStateName();
    // Collected before the lethal hit, so the loop below examines the same renderers the living
    // robot had.
    const auto renderers = first->Find("Body")->GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    first->GetComponent<character::CharacterHealth>()->Damage(1000, first->GetTransform().Position(), {}, nullptr);
    for (int i = 0; i < 60; ++i) engine::Engine::Frame(backend_);
    // The material is compared by name on each renderer, so a single part left in its old look
    // fails and is reported with its path.
    for (const engine::MeshRenderer* renderer : renderers) EXPECT_EQ(renderer->SharedMaterial()->Name(), "RobotCured") << renderer->Object().Path();
    // The dropped item is looked up by a path without a parent, so it must lie at the top of the
    // scene and not under the cured robot.
    EXPECT_NE(engine::World::Get().FindByPath("HealthPickup(Clone)"), nullptr);
    EXPECT_FALSE(log_.Contains("error"));

    // The layers meet again once the level is gone.
    engine::Scenes::Load("HQ");
    for (int i = 0; i < 3; ++i) engine::Engine::Frame(backend_);
    ASSERT_EQ(engine::Scenes::ActiveScene().name, "HQ");
    // The collision setting belongs to the physics world, which outlives the level. Left switched
    // off, it would affect whatever scene comes next.
    EXPECT_TRUE(engine::Physics::World().LayersCollide(8, 9));
}

// Each entry becomes a test named after its scene, so the scene names must be unique and valid as
// test names. The robot counts rise from 4 to 6 to 8.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsContentTest, ::testing::Values(Level{"Level1", 4}, Level{"Level2", 6}, Level{"Level3", 8}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
