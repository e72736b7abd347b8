/*
 * Keeps the fog distances in order and restores the defaults. The values in Reset() repeat the
 * initialisers in the class, so change both together.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderSettings::SetFogDistances(float start, float end) {
    _fogStart = start > 0.0f ? start : 0.0f;
    // Compared with the start already clamped: -5 and -10 give 0 and 0, 20 and 10 give 20 and 20.
    _fogEnd = end > _fogStart ? end : _fogStart;
}

void RenderSettings::Reset() {
    _fog = false;
    _fogAllowed = true;
    _fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    _fogDensity = 0.01f;
    _fogMode = FogMode::ExponentialSquared;
    _fogStart = 0.0f;
    _fogEnd = 300.0f;
    _ambient = Color(0.2f, 0.2f, 0.2f, 1.0f);
    _ambientMode = AmbientMode::Flat;
    _ambientIntensity = 1.0f;
    _skyBackground = false;
    _skyTop = Color(0.22f, 0.42f, 0.78f, 1.0f);
    _skyHorizon = Color(0.70f, 0.78f, 0.86f, 1.0f);
    _skyGround = Color(0.24f, 0.22f, 0.20f, 1.0f);
}

}  // namespace engine
