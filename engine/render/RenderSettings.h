#pragma once
// Scene-wide lighting and fog, read by the renderer every frame.
//
// Fog modes: Linear fades from fogStartDistance to fogEndDistance; Exponential uses
// exp(-density * distance); ExponentialSquared exp(-(density * distance)^2).
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    // The fog drawn: the scene's own fog, unless the player has switched fog off.
    static bool Fog() { return _fog && _fogAllowed; }
    static void SetFog(bool on) { _fog = on; }
    // The player's switch (options screen). It outlives scene changes, which set their own fog as
    // they start: off, no scene shows fog; on, each shows its own (a scene without fog stays clear).
    static bool FogAllowed() { return _fogAllowed; }
    static void SetFogAllowed(bool allowed) { _fogAllowed = allowed; }
    static const Color& FogColor() { return _fogColor; }
    static void SetFogColor(const Color& color) { _fogColor = color; }
    static float FogDensity() { return _fogDensity; }
    // Negative densities are taken as 0.
    static void SetFogDensity(float density) { _fogDensity = density > 0.0f ? density : 0.0f; }
    static FogMode GetFogMode() { return _fogMode; }
    static void SetFogMode(FogMode mode) { _fogMode = mode; }
    static float FogStartDistance() { return _fogStart; }
    static float FogEndDistance() { return _fogEnd; }
    static void SetFogDistances(float start, float end);

    static const Color& AmbientLight() { return _ambient; }
    static void SetAmbientLight(const Color& color) { _ambient = color; }

    // Back to the defaults (fog off), e.g. on a fresh world in tests.
    static void Reset();

private:
    static inline bool _fog = false;
    static inline bool _fogAllowed = true;
    static inline Color _fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float _fogDensity = 0.01f;
    static inline FogMode _fogMode = FogMode::ExponentialSquared;
    static inline float _fogStart = 0.0f;
    static inline float _fogEnd = 300.0f;
    static inline Color _ambient{0.2f, 0.2f, 0.2f, 1.0f};
};

}  // namespace engine
