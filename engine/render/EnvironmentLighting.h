#pragma once
// The light that surfaces pick up from their surroundings (ambient sky and bounce light), as the
// renderer last gathered it.
//
// Gathering is costly, so the renderer does it when a scene starts and when asked: code that
// changes what many surfaces look like at once (a new colour theme on shared materials) calls
// UpdateEnvironment(), and the renderer gathers again on its next frame once UpdateRequests()
// has moved past the count it last served. Reflection probes are asked separately
// (ReflectionProbe::RenderProbe), since each has its own capture.
#include <cstdint>

namespace engine {

class EnvironmentLighting {
public:
    // Asks for a fresh gather on the next rendered frame; returns the request's number.
    static uint64_t UpdateEnvironment() { return ++_requests; }
    static uint64_t UpdateRequests() { return _requests; }

private:
    static inline uint64_t _requests = 0;
};

}  // namespace engine
