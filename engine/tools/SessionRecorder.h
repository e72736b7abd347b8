#pragma once
// Records a session as it plays (the file format is in InputRecording.h).
//
// Open the file, then Begin before the engine starts (after the seed and the preference file are
// in place: the recording keeps both as they are then). From the next frame on the recorder
// follows every frame through the engine's frame tap, whichever loop runs it: the frame's time
// step, the device events InputDevices applies, the pointer calls the UI receives (a backend
// makes them between frames), screen changes, the low-memory warning, and what each frame saw of
// its background loads. Finish, before the engine shuts down, writes the end with the final
// state.
//
// Frames are buffered and written whole: at every checkpoint, and whenever the buffer passes
// FLUSH_BYTES. A run killed mid-way leaves a file that ends between two frames and replays up to
// there. A write that fails is logged once; the run goes on unrecorded and Finish says so.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/tools/InputRecording.h"
#include "engine/tools/ReplayDrift.h"

namespace engine {

class SessionRecorder final : public FrameTap, public LoadSync {
public:
    static constexpr size_t FLUSH_BYTES = 64 * 1024;

    // What the recording keeps of the start that the engine cannot read for itself.
    struct Start {
        uint64_t contentFingerprint = 0;
        uint64_t seed = 0;
        std::optional<std::string> preferences;  // the preference file as the run found it
        NamedValues options;                     // the app's: language, touch, platform, ...
        uint32_t checkpointInterval = 30;
    };

    SessionRecorder() = default;
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Checks that `file` can be written; false with a message when not. It is replaced once
    // the first frame starts.
    bool Open(const std::filesystem::path& file, std::string& error);
    // Starts following the run. The screen is read now.
    void Begin(Start start);
    void SetProbe(StateProbe probe) { _probe = std::move(probe); }
    // Writes the end and closes the file. False with the first write error when any part of the
    // recording could not be written (the run itself went on).
    bool Finish(std::string& error);

    uint64_t Frames() const { return _frames; }
    // The state Finish wrote at the end.
    const Checkpoint& Final() const { return _final; }

    double BeginFrame(double backendSeconds) override;
    void EndFrame() override;
    LoadSample Publish(const LoadSample& worker) override;

private:
    void Install();
    void Uninstall();
    void OnDeviceEvents(std::span<const InputEvent> events);
    void OnLowMemory();
    void WriteHeader();
    bool Create();
    bool Flush();

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> _file;
    std::filesystem::path _path;
    RecordingHeader _header;
    bool _installed = false;
    bool _headerWritten = false;
    bool _finished = false;
    bool _madeEmpty = false;  // Open made the file: it goes again if no frame ever ran
    std::string _error;  // the first write error
    std::string _buffer;
    RecordedFrame _current;
    double _previousSeconds = 0.0;
    uint64_t _frames = 0;
    RecordedScreen _screen;
    std::vector<LoadSample> _loads;  // the last sample published of each load, by number
    StateProbe _probe;
    Checkpoint _final;
};

}  // namespace engine
