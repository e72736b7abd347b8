// Game logic per frame of the showcase scenes, headless: the town (three buildings, triggers,
// animated props, living lights, asset tags, the walker) and the lit interior with its themes;
// and a theme switch, which touches every shared surface material at once.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/environment/ThemeManager.h"

#include "BenchGame.h"

namespace {

void BM_ShowcaseFrame(benchmark::State& state, const char* scene) {
    if (!bench::StartIn(scene, state)) return;
    engine::HeadlessBackend backend;
    for (int i = 0; i < 120; ++i) engine::Engine::Frame(backend);  // first frames, growing props settled
    for (auto _ : state) engine::Engine::Frame(backend);
    state.counters["objects"] = static_cast<double>(engine::World::Get().ObjectCount());
    engine::Engine::Shutdown();
}
BENCHMARK_CAPTURE(BM_ShowcaseFrame, town, "scene_town")->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ShowcaseFrame, interior, "scene_lightsOn")->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ThemeSwitch(benchmark::State& state) {
    if (!bench::StartIn("scene_lightsOn", state)) return;
    engine::HeadlessBackend backend;
    engine::Engine::Frame(backend);
    auto* themes = engine::FindObjectOfType<game::ThemeManager>();
    if (!themes) {
        state.SkipWithError("no ThemeManager in scene_lightsOn");
        engine::Engine::Shutdown();
        return;
    }
    int theme = 0;
    for (auto _ : state) {
        themes->setTheme(theme);
        theme = (theme + 1) % game::ThemeManager::THEME_COUNT;
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
