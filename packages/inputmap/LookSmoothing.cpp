/*
 * Turns raw look input into one frame's camera delta: Step updates the smoothed history and hands
 * it to Scale, which keeps no state.
 */
#include "packages/inputmap/LookSmoothing.h"

#include <cmath>

namespace inputmap {
namespace {

float Response(float value, float exponent) {
    if (exponent == 1.0f || value == 0.0f) return value;
    return std::copysign(std::pow(std::fabs(value), exponent), value);
}

float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

LookVector LookSmoothing::Scale(LookVector smoothed, const LookSmoothingSettings& settings, float deltaTime, float cameraSensitivity) {
    auto axis = [&](float value, const LookAxisSettings& a) {
        const float scaled = value * a.sensitivity * a.multiplier * a.acceleration * deltaTime * cameraSensitivity;
        return Finite(Response(scaled, settings.responseExponent));
    };
    return {axis(smoothed.x, settings.x), axis(smoothed.y, settings.y)};
}

LookVector LookSmoothing::Step(LookVector raw, float deltaTime, float cameraSensitivity) {
    // A NaN blended into the history would stay there in later frames, so it counts as 0 here.
    raw = {Finite(raw.x), Finite(raw.y)};
    if (_settings.smoothingTime <= 0.0f || deltaTime <= 0.0f) {
        // With smoothing on, a frame of no length keeps the history; with smoothing off, the
        // history is the raw vector.
        _smoothed = deltaTime <= 0.0f && _settings.smoothingTime > 0.0f ? _smoothed : raw;
    } else {
        // At a time of 0.05, one frame of 0.05 s blends 0.632; two of 0.025 s blend 0.393 each and
        // leave the same 0.368 of the gap.
        const float blend = 1.0f - std::exp(-deltaTime / _settings.smoothingTime);
        _smoothed.x += (raw.x - _smoothed.x) * blend;
        _smoothed.y += (raw.y - _smoothed.y) * blend;
    }
    return Scale(_smoothed, _settings, deltaTime, cameraSensitivity);
}

float TouchLookAxis(bool pressed, float dragDelta, bool invert, float cameraSensitivity) {
    if (!pressed) return 0.0f;
    return dragDelta * (invert ? -1.0f : 1.0f) * cameraSensitivity;
}

}  // namespace inputmap
