#pragma once
// Plays a scenario (engine/tools/Scenario.h) on the engine's own frame loop with the headless
// backend, as a player would: input goes through InputDevices, clicks through the UI's pointer
// routing, and every expectation reads the live game state. The runner sets up the run (data
// directory, start preferences, pads, the engine) and tears it down; ScenarioSession.h plays
// the steps.
//
// The clock is simulated: a frame is `frameSeconds` whatever the wall clock says, so waiting out
// a five-second loading screen takes no real time. Loads on worker threads would outrun it by as
// many frames as the machine happens to need, so before each frame the runner waits for every
// background load in flight to have read its scene: a load is ready by the end of the frame after
// the one that asked for it, on every machine, and a scenario plays the same frames every time.
//
// The engine does not know the game: whatever the game reads from the start block (language,
// debug tools, touch controls) goes through the start hook, and input actions are turned into
// keys by the action resolver, both set by the app.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/Json.h"
#include "engine/core/Engine.h"
#include "engine/input/Key.h"
#include "engine/tools/Scenario.h"

namespace engine {

struct ScenarioOptions {
    // Content and data directories and the first scene (the scenario's start.scene overrides it).
    // An empty data directory gets a fresh temporary one for the run, so a scenario never touches
    // the player's own preferences.
    EngineOptions engine;
    double frameSeconds = 1.0 / 60.0;
    // Keep writing log lines to stderr while the runner captures them.
    bool echoLog = false;
};

struct ScenarioResult {
    static constexpr int PASSED = 0;
    static constexpr int FAILED = 1;     // an expectation did not hold or a step could not be done
    static constexpr int MALFORMED = 2;  // the file is wrong, or the game could not start

    int exitCode = PASSED;
    std::string message;  // "scenario passed: N steps", or what went wrong and where
    int stepsRun = 0;     // steps completed
    long framesRun = 0;

    bool Passed() const { return exitCode == PASSED; }
};

class ScenarioRunner {
public:
    // Called once the start preferences are written and before the engine starts, with the
    // scenario's "start" object (null when there is none). Returning false stops the run as
    // malformed with `error`.
    using StartHook = std::function<bool(const JsonValue& start, std::string& error)>;
    // The keyboard key that triggers an input action; nothing when the action has none.
    using ActionResolver = std::function<std::optional<Key>(std::string_view action)>;

    // Called after the last step has run (or failed), while the game is still there, before
    // the runner shuts the engine down. Only for a run whose engine started.
    using FinishHook = std::function<void()>;

    void SetStartHook(StartHook hook) { _startHook = std::move(hook); }
    void SetFinishHook(FinishHook hook) { _finishHook = std::move(hook); }
    void SetActionResolver(ActionResolver resolver) { _actionResolver = std::move(resolver); }

    // Starts the engine, plays every step and shuts the engine down again.
    ScenarioResult Run(const Scenario& scenario, const ScenarioOptions& options) const;
    // Loads and runs a file; a file that does not parse is MALFORMED.
    ScenarioResult RunFile(const std::filesystem::path& file, const ScenarioOptions& options) const;

private:
    StartHook _startHook;
    FinishHook _finishHook;
    ActionResolver _actionResolver;
};

}  // namespace engine
