// The whole game logic of a stress level, headless: a level's managers, player and HUD, and N
// robots made from the shipped robot template, each with its behaviour tree walking a patrol
// route through its locomotion, mover and physics, their trees ticked by the AI updater. Goals:
// 1,000 robots in 1 ms a frame or less, the cost growing linearly to 10,000, and no heap
// allocation per frame once the level runs.
//
// The robots get what the template does not give them yet: a tree (the template's own when it
// has one), a driver, and a route of four waypoints. The trees are ticked by the game's
// BehaviourUpdater when the game registers one, else by a stand-in that schedules the same way
// (one close and one distant tree a frame, a new split after each distant sweep).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/gameplay/LevelEndVolume.h"
#include "game/gameplay/PlayerCharacter.h"
#include "game/gameplay/PlayerKillVolume.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/BehaviourTreeAsset.h"
#include "packages/behaviourtree/MovementTasks.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/LocomotionDriver.h"

#include "AllocationCounter.h"
#include "BenchGame.h"

namespace {

using engine::Vector3;

// Far from the level's own arena, so its walls and props stay out of the way.
const Vector3 GRID_ORIGIN(200.0f, 0.0f, 0.0f);
constexpr int GRID_WIDTH = 100;
constexpr float GRID_SPACING = 4.0f;
constexpr float ROUTE_SIZE = 2.0f;
constexpr float PLAYER_DISTANCE = 20.0f;  // from the first row

// Patrols its route, and shoots a player who comes near and in sight.
constexpr const char* STAND_IN_TREE = R"({
  "variables": {"player": {"type": "object"}},
  "root": {"type": "Selector", "reactive": true, "children": [
    {"type": "Sequence", "children": [
      {"type": "WithinDistance", "target": "player", "distance": 15},
      {"type": "CanSeeTarget", "target": "player"},
      {"type": "Shoot", "target": "player"}]},
    {"type": "Patrol", "speed": 2}]}})";

// Schedules trees as the game's updater does, for builds where the game has none yet.
class StandInUpdater : public engine::Behaviour {
public:
    static constexpr float MIN_DISTANCE_SQUARED = 1600.0f;
    static constexpr float DISTANT_PAUSE = 2.0f;

    void Collect(std::vector<behaviourtree::BehaviourTree*> trees, engine::SceneObject* player) {
        _trees = std::move(trees);
        _player.Reset(player);
        _close.reserve(_trees.size());
        _distant.reserve(_trees.size());
        Split();
    }

protected:
    void OnFrame() override {
        if (_closeIndex < _close.size()) {
            _close[_closeIndex++]->Tick();
        } else {
            _closeIndex = 0;
        }
        if (_distantFinished && _distantTimer < DISTANT_PAUSE) {
            _distantTimer += engine::Time::DeltaTime();
            _distantIndex = 0;
            return;
        }
        _distantFinished = false;
        _distantTimer = 0.0f;
        if (_distantIndex < _distant.size()) {
            _distant[_distantIndex++]->Tick();
        } else {
            _distantFinished = true;
            _distantIndex = 0;
            Split();
        }
    }

private:
    void Split() {
        _close.clear();
        _distant.clear();
        const engine::SceneObject* player = _player.Get();
        const Vector3 at = player ? player->GetTransform().Position() : Vector3{};
        for (behaviourtree::BehaviourTree* tree : _trees) {
            const float d2 = (tree->GetTransform().Position() - at).SqrMagnitude();
            (d2 < MIN_DISTANCE_SQUARED ? _close : _distant).push_back(tree);
        }
    }

    std::vector<behaviourtree::BehaviourTree*> _trees, _close, _distant;
    engine::Ref<engine::SceneObject> _player;
    size_t _closeIndex = 0;
    size_t _distantIndex = 0;
    float _distantTimer = 0.0f;
    bool _distantFinished = true;
};

// Gives a robot what the template leaves out: a tree, a driver and its route.
behaviourtree::BehaviourTree* Equip(engine::SceneObject& robot, const std::shared_ptr<behaviourtree::BehaviourTreeAsset>& standIn,
                                    engine::SceneObject* player, engine::SceneObject& routes) {
    auto* tree = robot.GetComponent<behaviourtree::BehaviourTree>();
    if (!tree) {
        tree = robot.AddComponent<behaviourtree::BehaviourTree>();
        tree->SetTreeAsset(standIn);
    }
    if (!robot.GetComponent<behaviourtree::MovementDriver>()) robot.AddComponent<character::LocomotionDriver>();
    if (tree->HasVariable("player")) tree->SetVariable("player", player);
    if (auto* patrol = tree->FindTask<behaviourtree::Patrol>()) {
        const Vector3 base = robot.GetTransform().Position();
        const Vector3 corners[] = {{ROUTE_SIZE, 0, 0}, {ROUTE_SIZE, 0, ROUTE_SIZE}, {0, 0, ROUTE_SIZE}, {0, 0, 0}};
        behaviourtree::ObjectList route;
        for (const Vector3& corner : corners) {
            engine::SceneObject* waypoint = engine::SceneObject::Create("Waypoint", &routes);
            waypoint->GetTransform().SetPosition(base + corner);
            route.emplace_back(waypoint);
        }
        patrol->SetWaypoints(std::move(route));
    }
    return tree;
}

bool BuildStressLevel(int count, benchmark::State& state) {
    engine::World& world = engine::World::Get();
    // The level's own exits would end the run; this measures the level going on.
    for (auto* v : world.FindObjectsOfType<game::PlayerKillVolume>()) world.DestroyImmediate(&v->Object());
    for (auto* v : world.FindObjectsOfType<game::LevelEndVolume>()) world.DestroyImmediate(&v->Object());

    std::string error;
    auto robotTemplate = engine::Assets::Load<engine::Template>("templates/Robot.json", error);
    auto standIn = behaviourtree::BehaviourTreeAsset::FromText(STAND_IN_TREE, "bench stand-in tree", error);
    if (!robotTemplate || !standIn) {
        state.SkipWithError(error.c_str());
        return false;
    }
    const int rows = (count + GRID_WIDTH - 1) / GRID_WIDTH;
    const float width = GRID_WIDTH * GRID_SPACING, depth = static_cast<float>(rows) * GRID_SPACING;
    engine::SceneObject* ground = engine::SceneObject::Create("StressGround");
    ground->GetTransform().SetPosition(GRID_ORIGIN + Vector3(width / 2, -0.5f, (depth - PLAYER_DISTANCE) / 2));
    ground->GetTransform().SetLocalScale(Vector3(width + 20.0f, 1.0f, depth + PLAYER_DISTANCE + 20.0f));
    ground->AddComponent<engine::BoxCollider>();

    // The player stands in front of the grid's middle: the near rows count as close, but no
    // robot is near enough to attack (a fight is not what this measures).
    game::PlayerCharacter* player = game::PlayerCharacter::Instance();
    engine::SceneObject* playerObject = player ? &player->Object() : nullptr;
    if (playerObject) {
        const Vector3 at = GRID_ORIGIN + Vector3(width / 2, 0.0f, -PLAYER_DISTANCE);
        if (auto* locomotion = playerObject->GetComponent<character::CharacterLocomotion>()) locomotion->Teleport(at);
        else playerObject->GetTransform().SetPosition(at);
    }

    engine::SceneObject* robots = engine::SceneObject::Create("StressRobots");
    engine::SceneObject* routes = engine::SceneObject::Create("StressRoutes");
    std::vector<behaviourtree::BehaviourTree*> trees;
    trees.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vector3 at = GRID_ORIGIN + Vector3(static_cast<float>(i % GRID_WIDTH), 0.0f, static_cast<float>(i / GRID_WIDTH)) * GRID_SPACING;
        engine::SceneObject* robot = engine::Instantiate(*robotTemplate, at, engine::Quaternion::Identity(), robots);
        trees.push_back(Equip(*robot, standIn, playerObject, *routes));
    }
    // The game's updater collects the trees below its object when it wakes.
    if (const engine::TypeInfo* updater = engine::TypeRegistry::Get().Find("BehaviourUpdater")) {
        robots->AddComponent(updater->create());
    } else {
        robots->AddComponent<StandInUpdater>()->Collect(std::move(trees), playerObject);
    }
    return true;
}

void BM_StressLevelFrame(benchmark::State& state) {
    if (!bench::StartIn("Level1", state)) return;
    const int count = static_cast<int>(state.range(0));
    if (!BuildStressLevel(count, state)) {
        engine::Engine::Shutdown();
        return;
    }
    engine::HeadlessBackend backend;
    // Past the first frames and the first distant pause, so trees have started their routes.
    for (int i = 0; i < 180; ++i) engine::Engine::Frame(backend);
    const long allocationsBefore = AllocationCount();
    for (auto _ : state) engine::Engine::Frame(backend);
    const long allocations = AllocationCount() - allocationsBefore;

    state.counters["robots"] = count;
    state.counters["objects"] = static_cast<double>(engine::World::Get().ObjectCount());
    state.counters["behaviours"] = static_cast<double>(engine::World::Get().BehaviourCount());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["updater"] = engine::TypeRegistry::Get().Find("BehaviourUpdater") ? 1 : 0;
    engine::Engine::Shutdown();
}
BENCHMARK(BM_StressLevelFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
