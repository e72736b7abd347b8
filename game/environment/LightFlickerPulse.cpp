/*
 * Records the base values of one light or a list of lights, then computes a factor z and writes
 * base times z to the chosen property. OnFrame keeps a fixed order: noise timer, light lookup,
 * SetUp until it succeeds, CalWaveFunc, the drive step, then the restore step. Every write starts
 * from the recorded base and not from the light's present value, so the factor does not compound
 * from frame to frame. The flags error1, error2 and assigned carry the outcome of SetUp to the
 * later steps.
 */
#include "game/environment/LightFlickerPulse.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

// The list sizes the artists have used: beyond it the recorded values would not fit.
constexpr size_t LIST_LIMIT = LightFlickerPulse::MAX_OUTSIDE_LIGHTS;

// With Off no property counts as driven, so all three go back to their recorded values. The
// comparisons skip the write when the light already holds the value.
void Restore(engine::Light& light, LightFlickerPulse::UseType driven, const engine::Color& color, float intensity, float range) {
    using UseType = LightFlickerPulse::UseType;
    if (driven != UseType::Color && light.color != color) light.color = color;
    if (driven != UseType::Intensity && light.intensity != intensity) light.intensity = intensity;
    if (driven != UseType::Range && light.range != range) light.range = range;
}

void Apply(engine::Light& light, LightFlickerPulse::UseType driven, float z, const engine::Color& color, float intensity, float range) {
    using UseType = LightFlickerPulse::UseType;
    switch (driven) {
        case UseType::Range: light.range = z * range; break;
        case UseType::Intensity: light.intensity = z * intensity; break;
        case UseType::Color: light.color = color * z; break;
        case UseType::Off: break;
    }
}

}  // namespace

// Besides the designer fields, the own light's base values, the error flags, assigned and x, y, z
// are registered too. Content that sets assigned to true makes OnFrame skip SetUp and use the base
// values as loaded.
void LightFlickerPulse::Reflect(engine::TypeBuilder<LightFlickerPulse>& t) {
    engine::RegisterEnum<UseType>({{"Color", UseType::Color}, {"Intensity", UseType::Intensity}, {"Range", UseType::Range}, {"Off", UseType::Off}});
    engine::RegisterEnum<WaveFunction>({{"Noise", WaveFunction::Noise},
                                        {"Sin", WaveFunction::Sin},
                                        {"Tri", WaveFunction::Tri},
                                        {"Sqr", WaveFunction::Sqr},
                                        {"Saw", WaveFunction::Saw},
                                        {"SawInv", WaveFunction::SawInv}});
    t.Field("useType", &LightFlickerPulse::useType)
        .Field("waveFunction", &LightFlickerPulse::waveFunction)
        .Field("noiseUpdatePF", &LightFlickerPulse::noiseUpdatePF)
        .Field("noiseSmoothFade", &LightFlickerPulse::noiseSmoothFade)
        .Field("noiseSmoothSpeed", &LightFlickerPulse::noiseSmoothSpeed)
        .Field("timescaleMin", &LightFlickerPulse::timescaleMin)
        .Field("coreBase", &LightFlickerPulse::coreBase)
        .Field("amplitude", &LightFlickerPulse::amplitude)
        .Field("phase", &LightFlickerPulse::phase)
        .Field("frequency", &LightFlickerPulse::frequency)
        .Field("useOutsideLight", &LightFlickerPulse::useOutsideLight)
        .Field("outsideLight", &LightFlickerPulse::outsideLight)
        .Field("displayScriptErrors", &LightFlickerPulse::displayScriptErrors)
        .Field("mainColor", &LightFlickerPulse::mainColor)
        .Field("mainValueI", &LightFlickerPulse::mainValueI)
        .Field("mainValueR", &LightFlickerPulse::mainValueR)
        .Field("error1", &LightFlickerPulse::error1)
        .Field("error2", &LightFlickerPulse::error2)
        .Field("assigned", &LightFlickerPulse::assigned)
        .Field("x", &LightFlickerPulse::x)
        .Field("y", &LightFlickerPulse::y)
        .Field("z", &LightFlickerPulse::z);
}

void LightFlickerPulse::CalWaveFunc(double t) {
    // Kept in double until the whole cycles are removed, so a long game time does not cost
    // precision within the cycle. For t = 3, phase 0 and frequency 0.5 this is 1.5 cycles, so x
    // becomes 0.5.
    const double cycles = (t + static_cast<double>(phase)) * static_cast<double>(frequency);
    x = static_cast<float>(cycles - std::floor(cycles));
    switch (waveFunction) {
        case WaveFunction::Noise:
            // Maps the random value from 0..1 to 1..-1. On frames without a draw y keeps its last
            // value, which is what holds stepped noise level between draws.
            if (noiseGo || noiseUpdatePF) y = 1.0f - 2.0f * engine::Random::Value();
            break;
        case WaveFunction::Sin: y = std::sin(2.0f * engine::MathUtil::PI * x); break;
        // Climbs from -1 at x = 0 to 1 at x = 0.5 and falls back to -1; x = 0.25 and x = 0.75 both
        // give 0.
        case WaveFunction::Tri: y = x < 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x; break;
        case WaveFunction::Sqr: y = x < 0.5f ? 1.0f : -1.0f; break;
        // Both saws run between 0 and 1, not -1 and 1, so with a positive amplitude they only add
        // to coreBase.
        case WaveFunction::Saw: y = x; break;
        case WaveFunction::SawInv: y = 1.0f - x; break;
    }
    // With coreBase 0.8 and amplitude 0.4, a wave of -1 to 1 gives factors from 0.4 to 1.2.
    const float target = y * amplitude + coreBase;
    if (waveFunction == WaveFunction::Noise && noiseSmoothFade) {
        // Covers a share of the remaining distance each frame: 0.1 seconds at speed 4 closes 40
        // percent of it. The cap at 1 makes a long frame land on the target instead of
        // overshooting it.
        z = engine::MathUtil::Lerp(z, target, std::min(1.0f, engine::Time::DeltaTime() * noiseSmoothSpeed));
    } else {
        z = target;
    }
}

void LightFlickerPulse::LogError(const std::string& message) const { engine::Log::Error(message, Object().Name()); }

// Called every frame until assigned is true, so each message needs a flag to keep it from
// repeating. The own light and the outside list are both handled in one call, and either can
// complete the set-up.
void LightFlickerPulse::SetUp() {
    const std::string& name = Object().Name();
    if (engine::Light* own = Object().GetComponent<engine::Light>()) {
        mainColor = own->color;
        mainValueI = own->intensity;
        mainValueR = own->range;
        // error1 can be set here only if an earlier call found no light, so this reports a light
        // that was added since.
        if (error1 && displayScriptErrors) {
            engine::Log::Info("FIXED ERROR REPORT: The missing Light component on the gameObject '" + name + "' has been successfully re-established!", name);
        }
        error1 = false;
        assigned = true;
    } else if (!error1 && displayScriptErrors && !useOutsideLight) {
        LogError("ERROR MISSING COMPONENT: The gameObject '" + name +
                 "' does not have a Light component attached to it. If you wish to use a Light from another gameObject, please select the "
                 "boolean variable 'Use Outside Light' for this feature.");
        // Raised only together with its message. With messages off it stays false, and assigned
        // alone keeps the wave from running.
        error1 = true;
    }

    const size_t n = outsideLight.size();
    // An empty list takes neither branch: it completes nothing and logs nothing.
    if (n > 0 && n <= LIST_LIMIT && useOutsideLight) {
        for (size_t i = 0; i < n; ++i) {
            engine::Light* light = outsideLight[i].Get();
            if (!light) {
                // An empty entry cannot be recorded. Reported the first time only; without the
                // messages the entry still stops the list, silently.
                if (!error2 && displayScriptErrors) {
                    const std::string index = std::to_string(i);
                    LogError("ERROR EMPTY VARIABLE: The gameObject '" + name +
                             "' does not have a gameObject with a Light component attached to the variable 'Outside Light' index number [ " +
                             index +
                             " ], to fix this either, assign a gameObject with a Light component in this space or, lower the size amount to "
                             "fit your assigned lights. If you do not wish to use this feature, un-tick the boolean variable 'Use Outside "
                             "Light.'");
                    LogError("VARIABLE ADDITIONAL INFORMATION: This feature does not allow for fixing after the error has occurred due to "
                             "strict limitations of the 'for' loop, you must replay with the Light component attached to the variable "
                             "'Outside Light' index number [ " +
                             index + " ], correctly.");
                }
                // Stops recording for the entries after this one and keeps the list from
                // completing the set-up. Nothing in this class clears it again.
                error2 = true;
            } else if (!error2) {
                // Slot i belongs to outsideLight[i]; DriveOutsideLights pairs them by the same
                // index, so the list's order must not change after recording.
                mainOutColor[i] = light->color;
                mainOutValueI[i] = light->intensity;
                mainOutValueR[i] = light->range;
            }
        }
        if (!error2) assigned = true;
    } else if (n > LIST_LIMIT && displayScriptErrors && !limitReported) {
        limitReported = true;
        LogError("ERROR EXCEEDING ARRAY LIMITATIONS: Due to this script having to pre-load other array variables to gather all the Light "
                 "components information a decision was made on how many arrays as max should be pre-defined to remove any performance "
                 "issues. To fix this error you could modify this script to allocate more available spots located in the defining "
                 "variables section or remove some or many Light components from the array list on the gameObject '" +
                 name + "'. The defined Light components past the 48th index number will not work under this script.");
    }
}

void LightFlickerPulse::OnFrame() {
    // Timer for stepped noise, with frequency read as seconds. At 0.5 and frames of 0.2 seconds
    // noiseD reaches 0.2, 0.4 and 0.6, and the fourth frame resets it and lets one draw through.
    // Before the first draw y is 0, so the target is coreBase.
    if (waveFunction == WaveFunction::Noise && !noiseUpdatePF) {
        if (noiseD > frequency) {
            noiseD = 0.0f;
            noiseGo = true;
        } else {
            noiseD += engine::Time::DeltaTime();
            noiseGo = false;
        }
    }
    // Tried again each frame while the reference is empty, so a light added later is found in the
    // same frame that SetUp records it.
    if (!lightS && !useOutsideLight) lightS.Reset(Object().GetComponent<engine::Light>());
    // Must come before the drive step, or the wave would multiply values that were not yet
    // recorded.
    if (!assigned) SetUp();

    // An over-long list is never driven, even when the own light completed the set-up: its
    // recorded values would not fit.
    const bool sourceOk = useOutsideLight ? !error2 && outsideLight.size() <= LIST_LIMIT : !error1;
    // At or below timescaleMin neither the wave nor the driven property is touched, so the light
    // keeps its last driven value.
    if (assigned && sourceOk && useType != UseType::Off && engine::Time::TimeScale() > timescaleMin) {
        CalWaveFunc(engine::Time::GameTime());
        if (useOutsideLight) {
            DriveOutsideLights();
        } else {
            DriveOwnLight();
        }
    }
    // Outside the condition above on purpose of order: it also runs while the wave is held or Off,
    // and with Off it returns the own light to all three recorded values.
    if (!useOutsideLight && !error1) RestoreOwnLight();
}

void LightFlickerPulse::DriveOwnLight() {
    if (engine::Light* light = lightS.Get()) Apply(*light, useType, z, mainColor, mainValueI, mainValueR);
}

// Needs a list of at most MAX_OUTSIDE_LIGHTS entries, which OnFrame checks first; a longer one
// would index past the recorded arrays. An entry whose light is gone is skipped, and the others
// keep their slots.
void LightFlickerPulse::DriveOutsideLights() {
    const size_t n = outsideLight.size();
    for (size_t i = 0; i < n; ++i)
        if (engine::Light* light = outsideLight[i].Get()) Apply(*light, useType, z, mainOutColor[i], mainOutValueI[i], mainOutValueR[i]);
    for (size_t i = 0; i < n; ++i)
        if (engine::Light* light = outsideLight[i].Get()) Restore(*light, useType, mainOutColor[i], mainOutValueI[i], mainOutValueR[i]);
}

void LightFlickerPulse::RestoreOwnLight() {
    // Nothing recorded yet (no light, and no message to say so): nothing to put back.
    if (!assigned) return;
    if (engine::Light* light = lightS.Get()) Restore(*light, useType, mainColor, mainValueI, mainValueR);
}

}  // namespace game
