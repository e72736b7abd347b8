// What recording a session costs: a level's frame with the recorder following it (against
// BM_LevelFrame), reading a long recording back, and the content fingerprint a recording and a
// replay take at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/Engine.h"
#include "engine/tools/ContentFingerprint.h"
#include "engine/tools/InputRecording.h"
#include "engine/tools/SessionRecorder.h"

#include "BenchGame.h"

namespace {

// The level runs 120 frames before the timed loop, but the recorder is already following, so those
// frames land in the file too. The inner scope ends the recorder's life before the engine shuts
// down and before the file is removed, which matters where an open file can't be deleted.
void BM_RecordedLevelFrame(benchmark::State& state) {
    if (!bench::StartIn("Level3", state)) return;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ironbloom-bench.rec";
    {
        engine::SessionRecorder recorder;
        std::string error;
        if (!recorder.Open(file, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        recorder.Begin({});
        engine::HeadlessBackend backend;
        for (int i = 0; i < 120; ++i) engine::Engine::Frame(backend);
        for (auto _ : state) engine::Engine::Frame(backend);
        // Finishing comes before the size is read, so whatever it still writes is counted in
        // bytes/frame. The divisor is the recorder's own frame count, because the file also holds
        // the 120 warm-up frames that the iteration count leaves out.
        recorder.Finish(error);
        state.counters["bytes/frame"] = static_cast<double>(std::filesystem::file_size(file)) / static_cast<double>(recorder.Frames());
    }
    engine::Engine::Shutdown();
    std::filesystem::remove(file);
}
BENCHMARK(BM_RecordedLevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// An hour at 60 frames a second, a key or a mouse movement in every frame.
void BM_ParseHourLongRecording(benchmark::State& state) {
    // The recording is encoded once in memory, outside the timed loop, so neither encoding nor
    // disk access is measured.
    std::string bytes;
    engine::RecordingHeader header;
    engine::EncodeHeader(header, bytes);
    engine::RecordedFrame frame;
    frame.events = {engine::InputEvent{engine::MouseMotionEvent{{3.0f, -1.0f}}}, engine::InputEvent{engine::KeyEvent{engine::Key::W, true}}};
    constexpr int FRAMES = 60 * 60 * 60;
    // 60 * 60 * 60 gives 216,000 frames, each carrying both events. The first has no previous time
    // to pass; later ones pass their own, so the time never changes between frames.
    for (int i = 0; i < FRAMES; ++i) engine::EncodeFrame(frame, i > 0 ? &frame.seconds : nullptr, bytes);
    for (auto _ : state) {
        // A fresh result each iteration keeps the growth of its buffers in the measured time.
        engine::Recording rec;
        engine::RecordingError error;
        benchmark::DoNotOptimize(engine::ParseRecording(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), rec, error));
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ParseHourLongRecording)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ContentFingerprint(benchmark::State& state) {
    for (auto _ : state) {
        uint64_t fingerprint = 0;
        std::string error;
        if (!engine::ContentFingerprint(IB_SOURCE_CONTENT_DIR, fingerprint, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(fingerprint);
    }
}
BENCHMARK(BM_ContentFingerprint)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
