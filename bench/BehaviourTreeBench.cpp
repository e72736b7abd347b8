#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/BehaviourTreeAsset.h"
#include "packages/behaviourtree/MovementTasks.h"

namespace {

// A level's robots: each patrols its own square of four waypoints and would shoot a player who
// came close, behind a reactive selector that checks for the player on every tick.
constexpr const char* ROBOT_TREE = R"({
  "variables": {"player": {"type": "object"}},
  "root": {"type": "Selector", "reactive": true, "children": [
    {"type": "Sequence", "children": [
      {"type": "WithinDistance", "target": "player", "distance": 15},
      {"type": "CanSeeTarget", "target": "player"},
      {"type": "Shoot", "target": "player"}]},
    {"type": "Patrol", "speed": 3}]}})";

void BM_BehaviourTreeTickThousandPatrols(benchmark::State& state) {
    engine::World::Reset();
    std::string error;
    auto asset = behaviourtree::BehaviourTreeAsset::FromText(ROBOT_TREE, "ai/Robot.json", error);
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    player->GetTransform().SetPosition({0, 0, -500});
    std::vector<behaviourtree::BehaviourTree*> trees;
    for (int i = 0; i < 1000; ++i) {
        const engine::Vector3 base(static_cast<float>(i % 40) * 20.0f, 0.0f, static_cast<float>(i / 40) * 20.0f);
        engine::SceneObject* robot = engine::SceneObject::Create("Robot" + std::to_string(i));
        robot->GetTransform().SetPosition(base);
        auto* tree = robot->AddComponent<behaviourtree::BehaviourTree>();
        tree->SetTreeAsset(asset);
        tree->SetVariable("player", player);
        behaviourtree::ObjectList route;
        const engine::Vector3 corners[] = {{0, 0, 0}, {8, 0, 0}, {8, 0, 8}, {0, 0, 8}};
        for (const engine::Vector3& corner : corners) {
            engine::SceneObject* waypoint = engine::SceneObject::Create("Waypoint", robot->Parent());
            waypoint->GetTransform().SetPosition(base + corner);
            route.emplace_back(waypoint);
        }
        tree->FindTask<behaviourtree::Patrol>()->SetWaypoints(std::move(route));
        trees.push_back(tree);
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Get().Tick(1.0 / 60.0);  // game time moves on between sweeps
        state.ResumeTiming();
        for (behaviourtree::BehaviourTree* tree : trees) benchmark::DoNotOptimize(tree->Tick());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trees.size()));
    engine::World::Reset();
}
// Repeated so the report carries a median; the goal is 2 ms or less for the thousand ticks.
BENCHMARK(BM_BehaviourTreeTickThousandPatrols)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
