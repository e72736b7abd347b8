// Game logic per frame, headless (no rendering): the heaviest shipped level. The stress level of
// many robots is StressLevelBench.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

#include "BenchGame.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
    if (!bench::StartIn("Level3", state)) return;
    engine::HeadlessBackend backend;
    for (int i = 0; i < 120; ++i) engine::Engine::Frame(backend);  // past the opening fade
    for (auto _ : state) engine::Engine::Frame(backend);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
