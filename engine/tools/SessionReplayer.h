#pragma once
// Plays a recorded session (InputRecording.h) again, frame for frame.
//
// The app prepares the start as the recording says (content, seed, the preference file on a
// data directory of the replay's own, the game's options) and calls ApplyStartScreen before the
// engine starts. Once installed, the replayer is the frame tap: each frame runs the recorded time
// step, and before the backend polls, the frame's recorded input goes in (screen changes first,
// then pointer calls to the UI, the low-memory warning and device events in their order). The
// backend must not feed live input meanwhile (the window backend's SetLiveInput(false)). Each
// frame's background loads show what they showed when recorded (LoadSync), waiting for a worker
// that is behind.
//
// After every frame that has a checkpoint, the state is compared with it: the first that differs
// ends the replay as drifted, with both states in the message. Headless, frames run as fast as
// they can; with `realTime` each frame waits for its recorded moment on the wall clock.
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/tools/InputRecording.h"
#include "engine/tools/ReplayDrift.h"

namespace engine {

struct ReplayResult {
    enum class Status { Matched, Drifted, Stopped };
    Status status = Status::Matched;
    std::string message;
};

class SessionReplayer final : public FrameTap, public LoadSync {
public:
    SessionReplayer(const Recording& recording, bool realTime);
    ~SessionReplayer() override;
    SessionReplayer(const SessionReplayer&) = delete;
    SessionReplayer& operator=(const SessionReplayer&) = delete;

    // The screen the recording started on; before the engine starts.
    void ApplyStartScreen() const;
    void SetProbe(StateProbe probe) { _probe = std::move(probe); }
    void Install();
    void Uninstall();

    // For the loop that runs the frames: false once every frame has run or the replay drifted.
    bool KeepGoing() const { return !_drift && _next < _recording.frames.size(); }
    uint64_t FramesRun() const { return _next; }

    // After the loop: compares the end, uninstalls, and says how it went. Matched: every frame
    // ran and every checkpoint held. Drifted: where and how. Stopped: the run ended early
    // without the game asking to (the window closed, a frame limit).
    ReplayResult Finish();

    double BeginFrame(double backendSeconds) override;
    void EndFrame() override;
    LoadSample Publish(const LoadSample& worker) override;

private:
    void Check(const Checkpoint& expected);

    const Recording& _recording;
    bool _realTime;
    bool _installed = false;
    size_t _next = 0;        // the frame to run next
    size_t _checkpoint = 0;  // the next checkpoint to compare
    uint64_t _lastMatched = 0;
    std::optional<std::string> _drift;
    std::vector<LoadSample> _loads;  // what each load shows, by number
    StateProbe _probe;
    std::chrono::steady_clock::time_point _start;
    double _due = 0.0;  // recorded seconds before the frame about to run
};

}  // namespace engine
