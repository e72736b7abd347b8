/*
 * Starts the engine with the game's types and content in the given scene, and turns a failed start
 * into a skipped benchmark.
 */
#include "BenchGame.h"

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"

namespace bench {

bool StartIn(const char* scene, benchmark::State& state) {
    engine::Log::SetEcho(getenv("IB_BENCH_ECHO") != nullptr);
    game::RegisterTypes();
    engine::EngineOptions options;
    options.contentDir = IB_SOURCE_CONTENT_DIR;
    options.dataDir = "/tmp/ironbloom-bench-data";
    options.firstScene = scene;
    options.validateContent = false;
    options.beforeFirstScene = game::BeforeFirstScene;
    std::string error;
    if (!engine::Engine::Start(options, error)) {
        // This only marks the benchmark as skipped and does not leave it, so the caller must
        // return on false.
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

}  // namespace bench
