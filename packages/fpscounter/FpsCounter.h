#pragma once
#include "engine/core/EngineObject.h"
#include "engine/ui/Text.h"
// The debug overlay's counters: frames per second, averaged over the last frames' real
// (unscaled) durations, and the memory in use (the process's resident memory plus what the asset
// cache holds). Both texts are refreshed every updateInterval seconds of real time, not every
// frame, so the numbers stay readable; the overlay renderer draws FpsText() and MemoryText()
// for the counters that are visible.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace fpscounter {

class FpsCounter : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<FpsCounter>& t);

    bool showFps = true;
    bool showMemory = true;
    // Where the overlay shows its counters (optional): hidden counters leave their text empty.
    engine::Ref<engine::Text> fpsLabel;
    engine::Ref<engine::Text> memoryLabel;
    float updateInterval = 0.5f;  // real seconds between refreshes of the texts
    int windowFrames = 60;        // frames averaged for the rate

    void SetFpsVisible(bool visible) { showFps = visible; }
    void SetMemoryVisible(bool visible) { showMemory = visible; }
    bool FpsVisible() const { return showFps; }
    bool MemoryVisible() const { return showMemory; }

    // "60 FPS"; "-- FPS" until the first refresh.
    const std::string& FpsText() const { return _fpsText; }
    // "123.4 MB".
    const std::string& MemoryText() const { return _memoryText; }
    // The visible counters' texts, one per line.
    std::string OverlayText() const;

    float FramesPerSecond() const { return _fps; }
    size_t MemoryBytes() const { return _memoryBytes; }
    // Re-reads the memory and recomputes both texts now.
    void Refresh();

    static std::string FormatFps(float framesPerSecond);
    static std::string FormatMegabytes(size_t bytes);
    // Resident memory of this process (0 where the system does not tell).
    static size_t ResidentMemoryBytes();

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    std::vector<float> _frameTimes;  // ring of the last windowFrames durations
    size_t _next = 0;
    size_t _filled = 0;
    double _sinceRefresh = 0.0;
    float _fps = 0.0f;
    size_t _memoryBytes = 0;
    std::string _fpsText = "-- FPS";
    std::string _memoryText;
};

}  // namespace fpscounter
