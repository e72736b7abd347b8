/*
 * Prepares the bot, starts the engine, steps frames until the bot is done or something asks to
 * quit, and turns the outcome into an exit status. The bot's BeforeStart must come before the
 * engine starts, and from then on each early return stops the bot first. ScratchDataDir stands
 * apart, as RunAutoplay does not use it.
 */
#include "app/autoplay/AutoplayRun.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/AutoplayReport.h"
#include "engine/input/Platform.h"

namespace autoplay {

ScratchDataDir::ScratchDataDir() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code ec;
    // The process id keeps runs side by side apart, and the clock count does so for runs within
    // one process.
    _path = std::filesystem::temp_directory_path(ec) / ("ironbloom-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(stamp));
    if (!ec) std::filesystem::create_directories(_path, ec);
    if (ec) {
        _error = "cannot make a data directory for the run at " + _path.string() + ": " + ec.message();
        // The empty path tells the destructor that there is nothing to remove.
        _path.clear();
    }
}

ScratchDataDir::~ScratchDataDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

int RunAutoplay(const AutoplayOptions& options, const engine::EngineOptions& engineOptions, engine::Backend& backend, const RunHooks& hooks) {
    AutoplayReport report;
    AutoplayBot bot(options, report);
    std::string error;
    if (!bot.Prepare(engineOptions.contentDir, error)) {
        std::fprintf(stderr, "ironbloom: autoplay: %s\n", error.c_str());
        return 2;
    }
    bot.BeforeStart();
    if (hooks.beforeStart && !hooks.beforeStart(error)) {
        bot.Stop();
        std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
        return 2;
    }
    if (!engine::Engine::Start(engineOptions, error)) {
        bot.Stop();
        std::fprintf(stderr, "ironbloom: %s\n", error.c_str());
        return 2;
    }
    if (hooks.started) hooks.started();
    while (!bot.Done() && !engine::Engine::QuitRequested() && !engine::Platform::QuitRequested() && !backend.QuitRequested()) {
        engine::Engine::Frame(backend);
        bot.AfterFrame();
    }
    bot.Stop();
    const int hookStatus = hooks.finish ? hooks.finish() : 0;
    engine::Engine::Shutdown();
    report.PrintSummary();
    // The bot's failure outranks the hook's: with a hook status of 3, a run that gave up returns 1
    // and one that played through returns 3.
    return report.ExitCode() != 0 ? report.ExitCode() : hookStatus;
}

}  // namespace autoplay
