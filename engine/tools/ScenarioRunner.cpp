#include "engine/tools/ScenarioRunner.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <unistd.h>

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/tools/ScenarioSession.h"

namespace engine {
namespace {

std::filesystem::path FreshDataDir() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ironbloom-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(stamp));
    std::filesystem::create_directories(dir);
    return dir;
}

ScenarioResult Malformed(std::string message) {
    ScenarioResult r;
    r.exitCode = ScenarioResult::MALFORMED;
    r.message = std::move(message);
    return r;
}

// The process-wide state a run touches, back to a clean start. Each run calls it on both ends,
// so runs in one process (tests) do not see each other. The platform the process runs as stays
// (the command line may have chosen it); a quit asked for by an earlier run does not.
// A clean process for the run, keeping the platform the command line chose (a scenario's own
// start.platform is applied over it afterwards).
void ResetProcessStateForRun() {
    const RuntimePlatform platform = Platform::Current();
    ResetProcessState();
    Platform::OverrideCurrent(platform);
}

// The data directory and preferences the scenario starts from.
bool PrepareData(const ScenarioStart& start, const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    SetDataDir(dir);
    Preferences::Reset();
    if (start.hasPreferences) {
        Preferences::DeleteAll();
        for (const auto& [key, value] : start.preferences.Members()) {
            if (value.IsString()) Preferences::SetString(key, value.AsString());
            else if (value.IsInteger()) Preferences::SetInt(key, static_cast<int>(value.AsInt()));
            else Preferences::SetFloat(key, static_cast<float>(value.AsNumber()));
        }
        if (!Preferences::Save()) {
            error = "cannot write the start preferences to " + Preferences::FilePath().string();
            return false;
        }
    }
    if (start.damagedPreferences) {
        std::ofstream out(Preferences::FilePath(), std::ios::binary | std::ios::trunc);
        out << "\x01\x02 not a preference file\n\xff\xfe";
        if (!out) {
            error = "cannot write " + Preferences::FilePath().string();
            return false;
        }
    }
    Preferences::Reset();  // the engine reads them as it starts, as a player's run would
    return true;
}

}  // namespace

ScenarioResult ScenarioRunner::RunFile(const std::filesystem::path& file, const ScenarioOptions& options) const {
    Scenario scenario;
    std::string error;
    if (!Scenario::Load(file, scenario, error)) return Malformed(error);
    return Run(scenario, options);
}

ScenarioResult ScenarioRunner::Run(const Scenario& scenario, const ScenarioOptions& options) const {
    if (!(options.frameSeconds > 0)) return Malformed("the frame time must be positive");
    ResetProcessStateForRun();
    const ScenarioStart& start = scenario.Start();
    ScenarioResult result;

    std::filesystem::path dataDir = options.engine.dataDir;
    bool ownDataDir = dataDir.empty();
    std::error_code ec;
    if (ownDataDir) {
        try {
            dataDir = FreshDataDir();
        } catch (const std::exception& e) {
            return Malformed(std::string("cannot make a data directory for the run: ") + e.what());
        }
    }
    bool started = false;
    auto finish = [&](ScenarioResult r) {
        if (started && _finishHook) _finishHook();
        ResetProcessStateForRun();
        Platform::ClearOverride();  // the scenario's own start.platform ends with it
        if (ownDataDir) std::filesystem::remove_all(dataDir, ec);
        return r;
    };

    ScenarioSession session(scenario, options, _actionResolver);  // captures the log from here on
    if (options.echoLog) Log::SetEcho(true);

    std::string error;
    if (!PrepareData(start, dataDir, error)) return finish(Malformed(scenario.File() + ": " + error));
    if (!start.platform.empty()) Platform::OverrideCurrent(*ParsePlatform(start.platform));
    for (const ScenarioPad& pad : start.pads) {
        InputDevices::ConnectJoystick(pad.id, pad.name, pad.kind, pad.canRumble);
        session.AddPad(pad.id);
    }
    if (_startHook) {
        if (!_startHook(start.json, error)) return finish(Malformed(scenario.File() + ": start: " + error));
    } else {
        for (const char* key : {"language", "debug", "touch"})
            if (start.json.Has(key)) Log::Warning(std::string("start.") + key + " is ignored: no start hook is set", "Scenario");
    }

    EngineOptions engine = options.engine;
    engine.dataDir = dataDir;
    if (!start.scene.empty()) engine.firstScene = start.scene;
    if (!Engine::Start(engine, error)) return finish(Malformed("the game could not start: " + error));
    started = true;

    for (const ScenarioStep& step : scenario.Steps()) {
        std::string failure;
        try {
            session.RunStep(step);
        } catch (const ScenarioStepFailure& f) {
            failure = f.message;
        } catch (const std::exception& e) {
            failure = std::string("unexpected error: ") + e.what();
        }
        if (!failure.empty()) {
            result.exitCode = ScenarioResult::FAILED;
            result.message = FormatPos(scenario.File(), {step.pos.line, 0}) + ": step " + std::to_string(step.index) + " " + step.text + ": " + failure +
                             " (frame " + std::to_string(session.Frames()) + ")";
            result.framesRun = session.Frames();
            return finish(result);
        }
        ++result.stepsRun;
    }
    result.framesRun = session.Frames();
    result.message = "scenario passed: " + std::to_string(result.stepsRun) + " steps";
    return finish(result);
}

}  // namespace engine
