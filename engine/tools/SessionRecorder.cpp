/*
 * Turns a running session into a stream of encoded frames by hooking the engine, the scene loader,
 * the input devices, the UI and the low-memory signal. Events from these hooks gather in one
 * pending frame, which EndFrame encodes into a byte buffer that Flush then hands to the file. Open
 * only probes the path; the first BeginFrame, or Finish if no frame ran, creates the file and
 * writes the header. After a write error the hooks keep running, but the bytes are dropped.
 */
#include "engine/tools/SessionRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

RecordedScreen CurrentScreen() { return RecordedScreen{Screen::Width(), Screen::Height(), Screen::FullScreen()}; }

}  // namespace

SessionRecorder::~SessionRecorder() {
    // Not finished (an error on the way out): what is complete still goes to the file, as after a kill.
    Uninstall();
    // The buffer holds only encoded records, so events of a frame that has not reached EndFrame
    // are left out.
    if (_file && !_finished) Flush();
    if (!_headerWritten && _madeEmpty) {
        std::error_code ec;
        std::filesystem::remove(_path, ec);
    }
}

bool SessionRecorder::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "cannot record to " + file.string() + ": it is a directory";
        return false;
    }
    // Only tried now: a run that never reaches its first frame (broken content) leaves an
    // earlier recording of the same name as it was.
    const bool existed = std::filesystem::exists(file, ec);
    // Append mode proves the path is writable without truncating it, but creates a missing file,
    // so existence has to be read first.
    std::FILE* f = std::fopen(file.string().c_str(), "ab");
    if (!f) {
        error = "cannot record to " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    _path = file;
    _madeEmpty = !existed;
    return true;
}

bool SessionRecorder::Create() {
    std::FILE* f = std::fopen(_path.string().c_str(), "wb");
    if (!f) {
        _error = "cannot write the recording to " + _path.string() + ": " + std::strerror(errno);
        Log::Error(_error + "; the run goes on without it", "Recording");
        return false;
    }
    // Our own buffer decides where writes fall (between frames), not the C library's.
    std::setvbuf(f, nullptr, _IONBF, 0);
    _file.reset(f);
    return true;
}

void SessionRecorder::Begin(Start start) {
    _header = RecordingHeader{};
    _header.contentFingerprint = start.contentFingerprint;
    _header.seed = start.seed;
    // EndFrame takes the frame count modulo this value, so zero must not get through.
    _header.checkpointInterval = start.checkpointInterval > 0 ? start.checkpointInterval : 1;
    _header.preferences = std::move(start.preferences);
    _header.options = std::move(start.options);
    _header.screen = _screen = CurrentScreen();
    _frames = 0;
    _loads.clear();
    _current = RecordedFrame{};
    Install();
}

void SessionRecorder::Install() {
    if (_installed) return;
    _installed = true;
    Engine::SetFrameTap(this);
    Scenes::SetLoadSync(this);
    InputDevices::SetFrameObserver([this](std::span<const InputEvent> events) { OnDeviceEvents(events); });
    UiSystem::SetPointerObserver([this](const UiPointerInput& input) { _current.events.emplace_back(input); });
    Platform::LowMemory().AddListener(this, &SessionRecorder::OnLowMemory);
}

// The hooks hold a pointer to this object, so they must be gone before it is destroyed.
void SessionRecorder::Uninstall() {
    if (!_installed) return;
    _installed = false;
    Engine::SetFrameTap(nullptr);
    Scenes::SetLoadSync(nullptr);
    InputDevices::SetFrameObserver({});
    UiSystem::SetPointerObserver({});
    Platform::LowMemory().RemoveListener(this, &SessionRecorder::OnLowMemory);
}

void SessionRecorder::OnDeviceEvents(std::span<const InputEvent> events) {
    // The backend reports a resize or a full-screen switch as it polls, before this.
    const RecordedScreen screen = CurrentScreen();
    // A changed screen goes in ahead of this batch's device events, keeping the order in which
    // they took effect.
    if (!(screen == _screen)) {
        _screen = screen;
        _current.events.emplace_back(screen);
    }
    for (const InputEvent& e : events) _current.events.emplace_back(e);
}

void SessionRecorder::OnLowMemory() { _current.events.emplace_back(RecordedLowMemory{}); }

// Load numbers index the list: a first sample for load 3 adds entries 0 to 3. Only a sample that
// differs from the last one becomes an event, and the caller gets it back unaltered.
LoadSample SessionRecorder::Publish(const LoadSample& worker) {
    while (_loads.size() <= worker.load) _loads.push_back(LoadSample{static_cast<uint32_t>(_loads.size())});
    if (!(_loads[worker.load] == worker)) {
        _loads[worker.load] = worker;
        _current.events.emplace_back(worker);
    }
    return worker;
}

void SessionRecorder::WriteHeader() {
    // Set before Create so that a failed attempt is not repeated every frame. With no path the
    // header is still encoded, and Flush discards it.
    _headerWritten = true;
    if (!_path.empty() && !Create()) return;
    _header.scene = Scenes::ActiveScene().name;
    EncodeHeader(_header, _buffer);
    Flush();  // a run killed in its first frames still leaves a recording that says what it was
}

double SessionRecorder::BeginFrame(double backendSeconds) {
    if (!_headerWritten) WriteHeader();
    _current.seconds = backendSeconds;
    return backendSeconds;
}

void SessionRecorder::EndFrame() {
    // The first frame has no earlier time step to pass, hence the null.
    EncodeFrame(_current, _frames > 0 ? &_previousSeconds : nullptr, _buffer);
    _previousSeconds = _current.seconds;
    _current.events.clear();
    ++_frames;
    // The count is already raised, so an interval of 30 puts checkpoints right after frames 30 and
    // 60.
    if (_frames % _header.checkpointInterval == 0) {
        EncodeCheckpoint(CaptureCheckpoint(_frames, _probe, false), _buffer);
        Flush();
    } else if (_buffer.size() >= FLUSH_BYTES) {
        Flush();
    }
}

bool SessionRecorder::Flush() {
    // Clearing here keeps the buffer from growing for the rest of a run that has no usable file.
    if (!_file || !_error.empty()) {
        _buffer.clear();
        return false;
    }
    const size_t written = _buffer.empty() ? 0 : std::fwrite(_buffer.data(), 1, _buffer.size(), _file.get());
    const bool ok = written == _buffer.size() && std::fflush(_file.get()) == 0;
    _buffer.clear();
    if (!ok) {
        _error = "cannot write the recording to " + _path.string() + ": " + std::strerror(errno);
        Log::Error(_error + "; the run goes on without it", "Recording");
    }
    return ok;
}

// A second call writes nothing and returns the first call's result.
bool SessionRecorder::Finish(std::string& error) {
    if (_finished) {
        error = _error;
        return _error.empty();
    }
    Uninstall();
    _finished = true;
    if (!_headerWritten) WriteHeader();
    _final = CaptureCheckpoint(_frames, _probe, true);
    EncodeEnd(_frames, _final, _buffer);
    Flush();
    // Releasing the pointer first prevents a second close by its deleter, and the close result
    // counts only if no earlier error is stored.
    if (_file && std::fclose(_file.release()) != 0 && _error.empty()) _error = "cannot write the recording to " + _path.string() + ": " + std::strerror(errno);
    error = _error;
    return _error.empty();
}

}  // namespace engine
