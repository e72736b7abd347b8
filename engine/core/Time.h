#pragma once
// Game time, advanced once per frame by the world.
//
// Scaled time follows the global time scale; the game pauses by setting it to 1e-7 (never 0) so that
// scaled waits barely move while unscaled (real) timers keep running.
namespace engine {

class Time {
public:
    // Scaled seconds of the current frame (unscaled frame time * time scale).
    static float DeltaTime() { return _deltaTime; }
    // Real seconds of the current frame, clamped to MaximumDeltaTime().
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    // Scaled seconds since the start.
    static double GameTime() { return _gameTime; }
    // Unscaled seconds since the start, as the sum of unscaled frame times.
    static double UnscaledTime() { return _unscaledTime; }
    // Real seconds since the start, from the backend's clock (not clamped).
    static double RealTimeSinceStart() { return _realTime; }

    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { _fixedDeltaTime = step > 0.0001f ? step : 0.0001f; }
    static float MaximumDeltaTime() { return _maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds > 0.0f ? seconds : 0.0f; }

    static long long FrameCount() { return _frameCount; }
    // True while fixed steps run, so code can tell which delta applies.
    static bool InFixedStep() { return _inFixedStep; }

    // Called by the world. `realSeconds` is the backend's clock delta for this frame.
    static void BeginFrame(double realSeconds);
    static void SetInFixedStep(bool inFixed) { _inFixedStep = inFixed; }
    static void Reset();

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline double _gameTime = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline double _realTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
    static inline long long _frameCount = 0;
    static inline bool _inFixedStep = false;
};

}  // namespace engine
