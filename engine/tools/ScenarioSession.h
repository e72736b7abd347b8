#pragma once
// One play of a scenario's steps on an engine the runner has started: input goes through
// InputDevices, clicks through the UI's pointer routing, and every expectation reads the live
// game state. The runner (ScenarioRunner.h) prepares the data directory and the engine around it.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/tools/Scenario.h"
#include "engine/tools/ScenarioRunner.h"

namespace engine {

// A step that could not be done or an expectation that did not hold.
struct ScenarioStepFailure {
    std::string message;
};

class ScenarioSession {
public:
    // Captures the log from here on, for the log checks.
    ScenarioSession(const Scenario& scenario, const ScenarioOptions& options, const ScenarioRunner::ActionResolver& resolver);

    void AddPad(int id) { _pads.insert(id); }
    long Frames() const { return _frames; }
    void RunStep(const ScenarioStep& step);

private:
    long FramesFor(double seconds) const;
    void Frame();
    void RunFrames(long n);
    void Wait(const ScenarioStep& step);
    std::optional<std::string> FirstFailing(const std::vector<ScenarioCheck>& checks) const;
    void WaitUntil(const ScenarioStep& step);
    void RequirePad(int id) const;
    void Apply(const ScenarioInput& input, bool down) const;
    void Click(const std::string& path);
    void Call(const ScenarioStep& step) const;
    void MoveTo(const ScenarioStep& step) const;
    void Set(const ScenarioStep& step) const;
    // Nothing when the check holds, else what was expected and what was found. An object that is
    // not there (yet) fails the check rather than the run, so waitUntil keeps waiting for it.
    std::optional<std::string> Evaluate(const ScenarioCheck& c) const;
    std::optional<std::string> Check(const ScenarioCheck& c) const;

    const Scenario& _scenario;
    const ScenarioOptions& _options;
    const ScenarioRunner::ActionResolver& _resolver;
    HeadlessBackend _backend;
    LogCapture _capture;
    std::set<int> _pads;
    long _frames = 0;
};

}  // namespace engine
