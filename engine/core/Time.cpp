/*
 * Turns one real frame delta into the real, unscaled and scaled clocks.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    _realTime += realSeconds;
    // With the defaults but a time scale of 0.5, a 0.5 s frame adds 0.5 to real time, about 0.333
    // to unscaled and 0.167 to game time.
    _unscaledDeltaTime = static_cast<float>(std::min<double>(realSeconds, _maximumDeltaTime));
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _unscaledTime += _unscaledDeltaTime;
    _gameTime += static_cast<double>(_deltaTime);
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _gameTime = 0.0;
    _unscaledTime = 0.0;
    _realTime = 0.0;
    _timeScale = 1.0f;
    _fixedDeltaTime = 0.02f;
    _maximumDeltaTime = 1.0f / 3.0f;
    _frameCount = 0;
    _inFixedStep = false;
}

}  // namespace engine
