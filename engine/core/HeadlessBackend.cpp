#include "engine/core/Backend.h"
#include "engine/input/InputDevices.h"

namespace engine {

// Scripted input is queued on InputDevices by the caller; applying it here makes
// "pressed this frame" hold for the whole frame.
void HeadlessBackend::PollInput() { InputDevices::BeginFrame(); }

}  // namespace engine
