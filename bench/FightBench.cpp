// The fight's logic per frame, headless: Level1 with 30 robots fighting the player at once, and
// the AI updater alone with 100 to 10,000 robots (its cost is two tree ticks a frame, whatever
// the count, plus a re-split of the robots by distance every two seconds).
#include <benchmark/benchmark.h>

#include <cmath>

#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "game/gameplay/AssignPatrolPoints.h"
#include "game/gameplay/BehaviourUpdater.h"
#include "game/gameplay/PatrolPointsGroup.h"
#include "game/gameplay/PlayerCharacter.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/BehaviourTreeAsset.h"
#include "packages/behaviourtree/MovementTasks.h"
#include "packages/character/CharacterHealth.h"

namespace {

bool StartLevel(benchmark::State& state) { return bench::StartIn("Level1", state); }

// Thirty guards in a ring around the player, each with a short round of its own, all in sight
// of him: every one of them turns, fires and waits in turn. The player cannot die, so the fight
// never ends; the level's own four guards join in.
void BM_LevelFrame30FightingRobots(benchmark::State& state) {
    if (!StartLevel(state)) return;
    std::string error;
    auto robot = engine::Assets::Load<engine::Template>("templates/Robot.json", error);
    if (!robot) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World& world = engine::World::Get();
    for (const char* volume : {"KillVolume", "EndVolume"}) world.DestroyImmediate(world.FindByPath(volume));
    engine::SceneObject* player = world.FindByPath("Player");
    player->GetComponent<character::CharacterHealth>()->SetInvincible(true);
    const engine::Vector3 centre = player->GetTransform().Position() + engine::Vector3(0, 0, 12);
    engine::SceneObject* arena = engine::SceneObject::Create("Arena");
    engine::SceneObject* routes = engine::SceneObject::Create("Routes", arena);
    constexpr int ROBOTS = 30;
    for (int i = 0; i < ROBOTS; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / ROBOTS;
        const engine::Vector3 out(std::sin(angle * engine::MathUtil::DEG2RAD), 0.0f, std::cos(angle * engine::MathUtil::DEG2RAD));
        const engine::Vector3 at = centre + out * 9.0f;
        engine::Instantiate(*robot, at, engine::Quaternion::LookRotation(out * -1.0f), arena);
        engine::SceneObject* group = engine::SceneObject::Create("Route", routes);
        group->AddComponent<game::PatrolPointsGroup>();
        for (float step : {-0.5f, 0.5f}) {
            engine::SceneObject* point = engine::SceneObject::Create("Point", group);
            point->GetTransform().SetPosition(at + engine::Vector3(out.z, 0, -out.x) * step);
        }
    }
    arena->AddComponent<game::AssignPatrolPoints>();
    engine::HeadlessBackend backend;
    for (int i = 0; i < 180; ++i) engine::Engine::Frame(backend);  // past the opening fade, into the fight
    for (auto _ : state) engine::Engine::Frame(backend);
    state.counters["player_health"] = player->GetComponent<character::CharacterHealth>()->Value();
    engine::Engine::Shutdown();
}
// Repeated so the report carries a median; the goal is 0.2 ms or less.
BENCHMARK(BM_LevelFrame30FightingRobots)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A robot's thinking without its body: a guard's tree (sight, turning, shooting, a patrol) on a
// bare object, so what is measured is the updater's schedule and the two trees it ticks.
constexpr const char* GUARD = R"({
  "variables": {"player": {"type": "object"}, "waypoints": {"type": "objectList"}, "seenAt": {"type": "float", "value": -1e30}},
  "root": {"type": "Selector", "reactive": true, "children": [
    {"type": "Sequence", "children": [
      {"type": "CanSeeTarget", "target": "player", "viewDistance": 16, "seenVariable": "seenAt"},
      {"type": "FaceTarget", "target": "player"}, {"type": "Shoot", "target": "player"}, {"type": "Wait", "seconds": 1}]},
    {"type": "Patrol", "waypoints": "waypoints", "speed": 2}]}})";

// The updater's own frame, called by the benchmark rather than the world, so the world's walk
// over thousands of objects is not counted: what is left is the schedule and its two ticks.
class MeasuredUpdater : public game::BehaviourUpdater {
public:
    void Frame() { OnFrame(); }
};

// `count` guards on a square grid around the player: the nearest hundred or so are close to
// him, the rest distant.
std::vector<behaviourtree::BehaviourTree*> Guards(int count, engine::SceneObject* parent) {
    std::string error;
    static auto asset = behaviourtree::BehaviourTreeAsset::FromText(GUARD, "ai/Guard.json", error);
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    player->AddComponent<game::PlayerCharacter>();
    std::vector<behaviourtree::BehaviourTree*> trees;
    const int side = static_cast<int>(std::sqrt(static_cast<double>(count))) + 1;
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 at(static_cast<float>(i % side - side / 2) * 6.0f, 0.0f, static_cast<float>(i / side - side / 2) * 6.0f);
        engine::SceneObject* robot = engine::SceneObject::Create("Robot", parent);
        robot->GetTransform().SetPosition(at);
        auto* tree = robot->AddComponent<behaviourtree::BehaviourTree>();
        tree->SetTreeAsset(asset);
        tree->SetVariable("player", player);
        behaviourtree::ObjectList route;
        for (float dx : {0.0f, 4.0f}) {
            engine::SceneObject* point = engine::SceneObject::Create("Point", parent);
            point->GetTransform().SetPosition(at + engine::Vector3(dx, 0, 0));
            route.emplace_back(point);
        }
        tree->FindTask<behaviourtree::Patrol>()->SetWaypoints(std::move(route));
        trees.push_back(tree);
    }
    return trees;
}

void BM_BehaviourUpdaterFrame(benchmark::State& state) {
    engine::World::Reset();
    game::RegisterTypes();
    engine::SceneObject* robots = engine::SceneObject::Create("Robots");
    Guards(static_cast<int>(state.range(0)), robots);
    auto* updater = robots->AddComponent<MeasuredUpdater>();
    updater->SetEnabled(false);
    // Past the distant part's first pause, so both parts sweep.
    for (int i = 0; i < 150; ++i) {
        engine::World::Get().Tick(1.0 / 60.0);
        updater->Frame();
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Get().Tick(1.0 / 60.0);  // game time moves on between frames
        state.ResumeTiming();
        updater->Frame();
    }
    state.counters["close"] = static_cast<double>(updater->Close().size());
    state.counters["distant"] = static_cast<double>(updater->Distant().size());
    engine::World::Reset();
}
// Compare with BM_TwoTreeTicks of the same count: the updater's frame costs about that plus a
// small constant, for a hundred robots as for ten thousand.
BENCHMARK(BM_BehaviourUpdaterFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What the updater's frame cannot do without: two ticks, going round the same robots (so the
// trees come as cold from memory as the updater's do), and nothing else.
void BM_TwoTreeTicks(benchmark::State& state) {
    engine::World::Reset();
    game::RegisterTypes();
    const std::vector<behaviourtree::BehaviourTree*> trees = Guards(static_cast<int>(state.range(0)), nullptr);
    size_t close = 0;
    size_t distant = trees.size() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Get().Tick(1.0 / 60.0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(trees[close]->Tick());
        benchmark::DoNotOptimize(trees[distant]->Tick());
        close = (close + 1) % trees.size();
        distant = (distant + 1) % trees.size();
    }
    engine::World::Reset();
}
BENCHMARK(BM_TwoTreeTicks)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
