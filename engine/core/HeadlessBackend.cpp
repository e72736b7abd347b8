#include "engine/core/Backend.h"
#include "engine/input/InputDevices.h"
#include "engine/scene/Scenes.h"

namespace engine {

// Scripted input is queued on InputDevices by the caller; applying it here makes
// "pressed this frame" hold for the whole frame.
//
// The simulated clock would outrun a loading thread by however many frames this machine needs,
// so a background load in flight has read its scene before the next frame runs: a headless run
// plays the same frames on every machine. (A window's real clock lets the worker take its time,
// and a recording keeps the frame it was ready on.)
void HeadlessBackend::PollInput() {
    constexpr auto LOAD_WAIT = std::chrono::seconds(60);
    Scenes::WaitForBackgroundLoads(LOAD_WAIT);
    InputDevices::BeginFrame();
}

}  // namespace engine
