/*
 * Measures the frame rate and memory use and turns them into text. OnWake sizes a ring of frame
 * durations, OnFrame records into it and counts real time, and once the interval has passed
 * Refresh computes the figures, stores the texts and copies them to the optional labels.
 * OverlayText joins the stored texts without measuring anything.
 */
#include "packages/fpscounter/FpsCounter.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/content/Asset.h"
#include "engine/content/Reflection.h"
#include "engine/core/Time.h"

namespace fpscounter {

namespace {

constexpr int MAX_WINDOW_FRAMES = 1000;
// Frame times add up in float steps: 30 frames of 1/60 s may sum to a hair under 0.5 s.
constexpr double INTERVAL_SLACK = 1e-4;

}  // namespace

void FpsCounter::Reflect(engine::TypeBuilder<FpsCounter>& t) {
    t.Field("showFps", &FpsCounter::showFps)
        .Field("showMemory", &FpsCounter::showMemory)
        .Field("updateInterval", &FpsCounter::updateInterval)
        .Field("windowFrames", &FpsCounter::windowFrames)
        .Field("fpsLabel", &FpsCounter::fpsLabel)
        .Field("memoryLabel", &FpsCounter::memoryLabel);
}

std::string FpsCounter::FormatFps(float framesPerSecond) {
    // Zero, negative and non-finite rates print as 0 FPS; 59.6 prints as 60 FPS.
    const long rounded = std::isfinite(framesPerSecond) && framesPerSecond > 0.0f ? std::lround(framesPerSecond) : 0;
    return std::to_string(rounded) + " FPS";
}

std::string FpsCounter::FormatMegabytes(size_t bytes) {
    char text[32];
    // A megabyte here is 1024 * 1024 bytes, so 1572864 bytes print as 1.5 MB.
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

size_t FpsCounter::ResidentMemoryBytes() {
    // Second field of statm: resident pages.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long long total = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(file, "%llu %llu", &total, &resident);
    std::fclose(file);
    if (read != 2) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    // The kernel reports pages, not bytes; 4096 stands in if the page size cannot be read.
    return static_cast<size_t>(resident) * static_cast<size_t>(page > 0 ? page : 4096);
}

std::string FpsCounter::OverlayText() const {
    std::string text;
    if (showFps) text = _fpsText;
    if (showMemory) {
        if (!text.empty()) text += '\n';
        text += _memoryText;
    }
    return text;
}

void FpsCounter::OnWake() {
    // The window is held between 1 and 1000 frames, so the ring is never empty once awake. It is
    // read here alone: a later change to windowFrames has no effect until OnWake runs again.
    int window = windowFrames < 1 ? 1 : windowFrames;
    if (window > MAX_WINDOW_FRAMES) window = MAX_WINDOW_FRAMES;
    _frameTimes.assign(static_cast<size_t>(window), 0.0f);
    _next = 0;
    _filled = 0;
    _sinceRefresh = 0.0;
    // Memory is worth showing at once; a rate needs frames first.
    _memoryBytes = ResidentMemoryBytes() + engine::Assets::MemoryBytes();
    _memoryText = FormatMegabytes(_memoryBytes);
}

void FpsCounter::OnFrame() {
    const float frame = engine::Time::UnscaledDeltaTime();
    // A frame of zero length would raise the count without adding time and so inflate the rate.
    // The empty check guards the modulo below before the ring has been sized.
    if (frame > 0.0f && !_frameTimes.empty()) {
        _frameTimes[_next] = frame;
        _next = (_next + 1) % _frameTimes.size();
        if (_filled < _frameTimes.size()) ++_filled;
    }
    _sinceRefresh += frame;
    if (_sinceRefresh + INTERVAL_SLACK >= updateInterval) {
        // Starting again from zero, rather than subtracting the interval, makes one long stall
        // cause a single refresh instead of several in a row.
        _sinceRefresh = 0.0;
        Refresh();
    }
}

void FpsCounter::Refresh() {
    double total = 0.0;
    // The ring fills from index 0, so the first _filled slots are the valid ones even before it
    // wraps.
    for (size_t i = 0; i < _filled; ++i) total += _frameTimes[i];
    if (_filled > 0 && total > 0.0) {
        // Frames divided by total time, not the mean of the single rates: frames of 10 ms and 30
        // ms give 2 / 0.04 = 50, where averaging 100 and 33.3 would give about 67.
        _fps = static_cast<float>(static_cast<double>(_filled) / total);
        _fpsText = FormatFps(_fps);
    }
    _memoryBytes = ResidentMemoryBytes() + engine::Assets::MemoryBytes();
    _memoryText = FormatMegabytes(_memoryBytes);
    if (engine::Text* label = fpsLabel.Get()) label->text = showFps ? _fpsText : std::string();
    if (engine::Text* label = memoryLabel.Get()) label->text = showMemory ? _memoryText : std::string();
}

}  // namespace fpscounter
