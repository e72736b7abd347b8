#pragma once
// The game started headless on its own content for a benchmark, in `scene`, quiet: the log would
// time the terminal. False, with the reason given to the benchmark as its error, when it cannot start.
#include <benchmark/benchmark.h>

namespace bench {

bool StartGameIn(const char* scene, benchmark::State& state);

}  // namespace bench
