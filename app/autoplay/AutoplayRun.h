#pragma once
// Runs the game with the bot at the controls, on the headless clock or behind a window the app
// has opened, and tells how it went.
//
//   ironbloom --headless --autoplay [--lang Arabic] [--pad KIND | --touch]
//   ironbloom --autoplay ...                  (the same bot in a window, at real speed)
//
// Headless, the backend lets a background scene load finish reading before each frame, so a run
// plays the same frames whatever the machine's speed; in the window the loads take the time they
// take, as for a player.
#include <filesystem>
#include <functional>
#include <string>

#include "app/autoplay/AutoplayOptions.h"
#include "engine/core/Backend.h"
#include "engine/core/Engine.h"

namespace autoplay {

// A data directory of the run's own, for a first start every time: made on construction,
// removed with everything in it on destruction.
class ScratchDataDir {
public:
    ScratchDataDir();
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    // Empty when it could not be made, with the reason.
    const std::string& Error() const { return _error; }

private:
    std::filesystem::path _path;
    std::string _error;
};

// What the app wraps around the run (a recording of it, the seed), at the points where it would
// wrap any other run. Each may be left empty.
struct RunHooks {
    // Once the bot's devices are plugged in, just before the engine starts: false with a
    // message ends the run with status 2.
    std::function<bool(std::string&)> beforeStart;
    std::function<void()> started;  // the engine has started
    std::function<int()> finish;    // before the engine shuts down: a status other than 0 fails the run
};

// The exit status: 0 played through to the main menu after the credits, 1 gave up (the reason
// is the last line on stderr) or a hook's finish failed, 2 the game could not start.
int RunAutoplay(const AutoplayOptions& options, const engine::EngineOptions& engineOptions, engine::Backend& backend, const RunHooks& hooks = {});

}  // namespace autoplay
