#pragma once
// Starting the whole game headless in one scene, for benchmarks of game logic per frame.
#include <benchmark/benchmark.h>

namespace bench {

// False (and the benchmark skipped with the reason) when the game cannot start. The game's log
// is quiet unless IB_BENCH_ECHO is set in the environment (to see what a frame complains about).
bool StartIn(const char* scene, benchmark::State& state);

}  // namespace bench
