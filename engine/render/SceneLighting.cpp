#include "engine/render/SceneLighting.h"

#include "engine/content/Reflection.h"

namespace engine {

void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
    RegisterEnum<FogMode>({{"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential}, {"ExponentialSquared", FogMode::ExponentialSquared}});
    t.Field("fog", &SceneLighting::fog)
        .Field("fogColor", &SceneLighting::fogColor)
        .Field("fogDensity", &SceneLighting::fogDensity)
        .Field("fogMode", &SceneLighting::fogMode)
        .Field("fogStartDistance", &SceneLighting::fogStartDistance)
        .Field("fogEndDistance", &SceneLighting::fogEndDistance)
        .Field("ambientLight", &SceneLighting::ambientLight);
}

void SceneLighting::Apply() const {
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogDensity(fogDensity);
    RenderSettings::SetFogMode(fogMode);
    RenderSettings::SetFogDistances(fogStartDistance, fogEndDistance);
    RenderSettings::SetAmbientLight(ambientLight);
}

}  // namespace engine
