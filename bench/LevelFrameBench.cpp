// Game logic per frame, headless (no rendering): the heaviest shipped level, and a stress level of
// 1,000 robots made from the shipped robot template.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"

namespace {

bool StartIn(const char* scene, benchmark::State& state) {
    engine::Log::SetEcho(false);
    game::RegisterTypes();
    engine::EngineOptions options;
    options.contentDir = IB_SOURCE_CONTENT_DIR;
    options.dataDir = "/tmp/ironbloom-bench-data";
    options.firstScene = scene;
    options.validateContent = false;
    options.beforeFirstScene = game::BeforeFirstScene;
    std::string error;
    if (!engine::Engine::Start(options, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_LevelFrame(benchmark::State& state) {
    if (!StartIn("Level3", state)) return;
    engine::HeadlessBackend backend;
    for (int i = 0; i < 120; ++i) engine::Engine::Frame(backend);  // past the opening fade
    for (auto _ : state) engine::Engine::Frame(backend);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StressFrame1000Robots(benchmark::State& state) {
    if (!StartIn("Level1", state)) return;
    std::string error;
    auto robot = engine::Assets::Load<engine::Template>("templates/Robot.json", error);
    if (!robot) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The volumes would end the level or cure robots standing in them: this measures robots only.
    for (const char* volume : {"KillVolume", "EndVolume"}) engine::World::Get().DestroyImmediate(engine::World::Get().FindByPath(volume));
    // On open ground of their own beside the level, so none of them stands in the level's props
    // or falls off its edge: what is measured is robots standing, not robots shoved or falling.
    engine::SceneObject* ground = engine::SceneObject::Create("Stress Ground");
    ground->GetTransform().SetPosition(engine::Vector3(300.0f, -0.5f, 0.0f));
    ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3(80.0f, 1.0f, 80.0f);
    ground->GetComponent<engine::BoxCollider>()->Refresh();
    for (int i = 0; i < 1000; ++i) {
        const float x = static_cast<float>(i % 40) * 1.4f - 28.0f + 300.0f;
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
