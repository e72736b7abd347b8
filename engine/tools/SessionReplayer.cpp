/*
 * Feeds a recording back into the running engine and reports whether the game still behaves as it
 * did. BeginFrame pushes the recorded input of frame _next and hands back its time step, Publish
 * answers from the load samples BeginFrame stored, and EndFrame advances _next and compares the
 * checkpoint due at that count. A mismatch is kept in _drift, which stops further comparisons and
 * which Finish turns into the result. Install comes before the frames run and Finish after them.
 */
#include "engine/tools/SessionReplayer.h"

#include <thread>

#include "engine/core/Screen.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

void ApplyScreen(const RecordedScreen& s) {
    Screen::SetSize(s.width, s.height);
    UiScreen::SetSize(s.width, s.height);
    Screen::SetFullScreen(s.fullScreen);
}

}  // namespace

// Only a reference to the recording is kept, so the recording must outlive the replayer.
SessionReplayer::SessionReplayer(const Recording& recording, bool realTime) : _recording(recording), _realTime(realTime) {}

// The engine and the scenes hold a plain pointer to this object while it is installed, so it must
// be withdrawn before the object goes.
SessionReplayer::~SessionReplayer() { Uninstall(); }

void SessionReplayer::ApplyStartScreen() const { ApplyScreen(_recording.header.screen); }

void SessionReplayer::Install() {
    if (_installed) return;
    _installed = true;
    Engine::SetFrameTap(this);
    Scenes::SetLoadSync(this);
}

void SessionReplayer::Uninstall() {
    // Without this check, a replayer that was never installed would clear hooks set by someone
    // else.
    if (!_installed) return;
    _installed = false;
    Engine::SetFrameTap(nullptr);
    Scenes::SetLoadSync(nullptr);
}

double SessionReplayer::BeginFrame(double backendSeconds) {
    if (_next >= _recording.frames.size()) return backendSeconds;  // a loop that runs on past the end
    const RecordedFrame& frame = _recording.frames[_next];
    if (_realTime) {
        if (_next == 0) _start = std::chrono::steady_clock::now();
        // Waits for an absolute moment, so one slow frame does not delay all later ones. With
        // steps of 0.02 and 0.03 s, the first three frames are due at 0, 0.02 and 0.05 s after
        // _start.
        std::this_thread::sleep_until(_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(_due)));
        _due += frame.seconds;
    }
    // A separate pass, so pointer input meets the frame's new screen size even where the screen
    // event comes later in the list.
    for (const RecordedEvent& e : frame.events)
        if (const auto* screen = std::get_if<RecordedScreen>(&e)) ApplyScreen(*screen);
    for (const RecordedEvent& e : frame.events) {
        if (const auto* device = std::get_if<InputEvent>(&e)) InputDevices::Queue(*device);
        else if (const auto* pointer = std::get_if<UiPointerInput>(&e)) UiSystem::Get().Apply(*pointer);
        else if (std::holds_alternative<RecordedLowMemory>(e)) Platform::LowMemory().Raise();
        else if (const auto* load = std::get_if<LoadSample>(&e)) {
            while (_loads.size() <= load->load) _loads.push_back(LoadSample{static_cast<uint32_t>(_loads.size())});
            // The loop above fills skipped numbers with blank samples, which keeps the index equal
            // to the load number.
            _loads[load->load] = *load;
        }
    }
    return frame.seconds;
}

LoadSample SessionReplayer::Publish(const LoadSample& worker) {
    // A load the recording never saw shows nothing until the drift it causes is reported.
    if (worker.load >= _loads.size()) return LoadSample{worker.load};
    // The recorded sample replaces the worker's own progress, so the game sees the same values
    // whatever the thread timing.
    return _loads[worker.load];
}

void SessionReplayer::EndFrame() {
    if (_next >= _recording.frames.size()) return;
    // Advanced before comparing, because checkpoints count finished frames: after the first frame
    // _next is 1 and a checkpoint with frame 1 is due.
    ++_next;
    const std::vector<Checkpoint>& checkpoints = _recording.checkpoints;
    while (_checkpoint < checkpoints.size() && checkpoints[_checkpoint].frame < _next) ++_checkpoint;
    if (_checkpoint < checkpoints.size() && checkpoints[_checkpoint].frame == _next) Check(checkpoints[_checkpoint++]);
}

void SessionReplayer::Check(const Checkpoint& expected) {
    // Later differences mostly follow from the first, so only that one is reported.
    if (_drift) return;
    const Checkpoint found = CaptureCheckpoint(_next, _probe, expected.preferences.has_value());
    if (std::optional<std::string> drift = DescribeDrift(expected, found)) {
        _drift = "replay drifted by frame " + std::to_string(expected.frame) +
                 (_lastMatched > 0 ? " (frame " + std::to_string(_lastMatched) + " still matched)" : std::string()) + ": " + *drift;
    } else {
        _lastMatched = expected.frame;
    }
}

ReplayResult SessionReplayer::Finish() {
    ReplayResult result;
    const size_t total = _recording.frames.size();
    // The end state is comparable only once every recorded frame has run; a run cut short would be
    // compared at the wrong frame.
    if (!_drift && _next == total && _recording.end) Check(*_recording.end);
    Uninstall();
    if (_drift) {
        result.status = ReplayResult::Status::Drifted;
        result.message = *_drift;
        return result;
    }
    const bool gameQuit = Engine::QuitRequested() || Platform::QuitRequested();
    if (_next < total) {
        if (gameQuit) {
            result.status = ReplayResult::Status::Drifted;
            result.message = "replay drifted: the game quit after frame " + std::to_string(_next) + ", but the recording goes on to frame " +
                             std::to_string(total);
        } else {
            result.status = ReplayResult::Status::Stopped;
            result.message = "replay stopped after frame " + std::to_string(_next) + " of " + std::to_string(total) +
                             (_lastMatched > 0 ? "; it matched the recording up to frame " + std::to_string(_lastMatched) : std::string());
        }
        return result;
    }
    const Checkpoint now = CaptureCheckpoint(_next, _probe, false);
    result.message = "replay matched the recording: " + std::to_string(total) + " frames, scene \"" + now.scene + "\"" +
                     (now.hasPlayer ? ", player at " + FormatPosition(now.player) : std::string());
    if (!_recording.end)
        result.message += " (the recording ends without its end, as a run that was stopped; its last checkpoint was frame " +
                          std::to_string(_lastMatched) + ")";
    return result;
}

}  // namespace engine
