/*
 * Copies a scene's fog, ambient light and sky values into the global render settings, and lists
 * the same values as named fields for reflection. Waking the component pushes them through Apply,
 * so a later change to a field shows only after Apply runs again.
 */
#include "engine/render/SceneLighting.h"

#include "engine/content/Reflection.h"
#include "engine/render/EnvironmentLighting.h"

namespace engine {

void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
    // These strings are the names the enum values go by in reflection.
    RegisterEnum<SceneBackground>({{"Color", SceneBackground::Color}, {"Sky", SceneBackground::Sky}});
    RegisterEnum<AmbientMode>({{"Flat", AmbientMode::Flat}, {"Sky", AmbientMode::Sky}});
    RegisterEnum<FogMode>({{"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential}, {"ExponentialSquared", FogMode::ExponentialSquared}});
    t.Field("fog", &SceneLighting::fog)
        .Field("fogColor", &SceneLighting::fogColor)
        .Field("fogDensity", &SceneLighting::fogDensity)
        .Field("fogMode", &SceneLighting::fogMode)
        .Field("fogStartDistance", &SceneLighting::fogStartDistance)
        .Field("fogEndDistance", &SceneLighting::fogEndDistance)
        .Field("ambientLight", &SceneLighting::ambientLight)
        .Field("background", &SceneLighting::background)
        .Field("ambientMode", &SceneLighting::ambientMode)
        .Field("ambientIntensity", &SceneLighting::ambientIntensity)
        .Field("skyTop", &SceneLighting::skyTop)
        .Field("skyHorizon", &SceneLighting::skyHorizon)
        .Field("skyGround", &SceneLighting::skyGround);
}

void SceneLighting::Apply() const {
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogDensity(fogDensity);
    RenderSettings::SetFogMode(fogMode);
    RenderSettings::SetFogDistances(fogStartDistance, fogEndDistance);
    RenderSettings::SetAmbientLight(ambientLight);
    // The settings take a flag here, not the enum: Sky gives true, Color gives false.
    RenderSettings::SetSkyBackground(background == SceneBackground::Sky);
    RenderSettings::SetAmbientMode(ambientMode);
    RenderSettings::SetAmbientIntensity(ambientIntensity);
    RenderSettings::SetSkyColors(skyTop, skyHorizon, skyGround);
    // Stays last, so that the surroundings' light is gathered from the values set above and not
    // from the earlier ones.
    EnvironmentLighting::UpdateEnvironment();
}

// Turns off only the sky background; the fog, ambient and sky colour values that Apply set are not
// undone here.
void SceneLighting::OnDestroyed() { RenderSettings::SetSkyBackground(false); }

}  // namespace engine
