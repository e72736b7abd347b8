#pragma once
// What --record, --replay and --seed add around a run, whichever backend plays it.
//
// In order: Prepare before the backend opens (a replay reads its recording and sets up the start
// it keeps: a data directory of its own with the recorded preference file, the game's options,
// the first scene; a recording opens its file), BeforeStart once the backend is open and just
// before the engine starts (the seed; a replay's platform and screen; a recording's start),
// Started after the engine started, KeepGoing for the frame loop, and Finish before the engine
// shuts down.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/tools/InputRecording.h"
#include "engine/tools/SessionRecorder.h"
#include "engine/tools/SessionReplayer.h"

namespace app {

class RunSession {
public:
    explicit RunSession(const CommandLine& cl) : _cl(cl) {}
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    bool Replaying() const { return !_cl.replay.empty(); }
    bool Recording() const { return !_cl.record.empty(); }

    // False with a message (exit 2): a damaged recording, a file that cannot be written.
    bool Prepare(engine::EngineOptions& options, std::string& error);
    // The screen a replay starts on (its window opens at that size).
    const engine::RecordedScreen& ReplayScreen() const { return _recording.header.screen; }
    // Whether the recorded window followed the game's resolution requests (no --size): the
    // replay's window does as the recorded one did, so what it shows matches the recorded layout.
    bool ReplayWindowFollowsResolution() const;
    // `seed`: the seed to use when the command line gives none (null: leave the generator as
    // it is, as a scenario's runner has set it). False with a message (exit 2).
    bool BeforeStart(const uint64_t* defaultSeed, std::string& error);
    void Started();
    bool KeepGoing() const { return !_replayer || _replayer->KeepGoing(); }
    // Says how the replay or the recording went (matched on stdout, anything else on stderr) and
    // returns the exit status it calls for: 1 for a replay that drifted or a recording that could
    // not be written in full, else 0.
    int Finish();

private:
    const CommandLine& _cl;
    std::filesystem::path _contentDir;
    engine::Recording _recording;
    std::filesystem::path _replayData;  // the replay's own data directory, removed afterwards
    std::unique_ptr<engine::SessionReplayer> _replayer;
    engine::SessionRecorder _recorder;
    bool _recordingStarted = false;
};

// The seed a run takes when --seed does not give one: a fixed one headless, so runs and tests
// repeat; a new one each run in the window.
uint64_t DefaultSeed(bool headless);

}  // namespace app
