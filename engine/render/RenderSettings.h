#pragma once
// Scene-wide lighting and fog, read by the renderer every frame.
//
// Fog modes: Linear fades from fogStartDistance to fogEndDistance; Exponential uses
// exp(-density * distance); ExponentialSquared exp(-(density * distance)^2).
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
// Flat: one ambient colour from every side. Sky: the sky's three colours by direction (overhead,
// horizon, ground), times the ambient intensity, plus the bounce the renderer gathers.
enum class AmbientMode { Flat, Sky };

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
    static AmbientMode GetAmbientMode() { return _ambientMode; }
    static void SetAmbientMode(AmbientMode mode) { _ambientMode = mode; }
    static float AmbientIntensity() { return _ambientIntensity; }
    static void SetAmbientIntensity(float intensity) { _ambientIntensity = intensity > 0.0f ? intensity : 0.0f; }

    // The sky: cameras that clear to their colour draw it instead while SkyBackground() is on.
    static bool SkyBackground() { return _skyBackground; }
    static void SetSkyBackground(bool on) { _skyBackground = on; }
    static const Color& SkyTop() { return _skyTop; }
    static const Color& SkyHorizon() { return _skyHorizon; }
    static const Color& SkyGround() { return _skyGround; }
    static void SetSkyColors(const Color& top, const Color& horizon, const Color& ground) {
        _skyTop = top;
        _skyHorizon = horizon;
        _skyGround = ground;
    }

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
    static inline AmbientMode _ambientMode = AmbientMode::Flat;
    static inline float _ambientIntensity = 1.0f;
    static inline bool _skyBackground = false;
    static inline Color _skyTop{0.22f, 0.42f, 0.78f, 1.0f};
    static inline Color _skyHorizon{0.70f, 0.78f, 0.86f, 1.0f};
    static inline Color _skyGround{0.24f, 0.22f, 0.20f, 1.0f};
};

}  // namespace engine
