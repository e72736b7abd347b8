#include "engine/core/Backend.h"

namespace engine {

void HeadlessBackend::PollInput() {}

}  // namespace engine
