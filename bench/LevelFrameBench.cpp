// Game logic per frame, headless (no rendering): the heaviest shipped level, and a stress level of
// 1,000 robots made from the shipped robot template.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
    if (!bench::StartGameIn("Level3", state)) return;
    engine::HeadlessBackend backend;
    for (int i = 0; i < 120; ++i) engine::Engine::Frame(backend);  // past the opening fade
    for (auto _ : state) engine::Engine::Frame(backend);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StressFrame1000Robots(benchmark::State& state) {
    if (!bench::StartGameIn("Level1", state)) return;
    std::string error;
    auto robot = engine::Assets::Load<engine::Template>("templates/Robot.json", error);
    if (!robot) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The volumes would end the level or cure robots standing in them: this measures robots only.
    for (const char* volume : {"KillVolume", "EndVolume"}) engine::World::Get().DestroyImmediate(engine::World::Get().FindByPath(volume));
    for (int i = 0; i < 1000; ++i) {
        const float x = static_cast<float>(i % 40) * 1.4f - 28.0f;
        const float z = static_cast<float>(i / 40) * 1.4f - 10.0f;
        engine::Instantiate(*robot, engine::Vector3(x, 0.0f, z), engine::Quaternion::Identity());
    }
    engine::HeadlessBackend backend;
    for (int i = 0; i < 60; ++i) engine::Engine::Frame(backend);
    for (auto _ : state) engine::Engine::Frame(backend);
    state.counters["objects"] = static_cast<double>(engine::World::Get().ObjectCount());
    state.counters["behaviours"] = static_cast<double>(engine::World::Get().BehaviourCount());
    engine::Engine::Shutdown();
}
BENCHMARK(BM_StressFrame1000Robots)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
