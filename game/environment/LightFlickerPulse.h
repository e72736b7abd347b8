#pragma once
// Drives one property of a light (colour, intensity or range) with a wave: the light's recorded
// value times z = coreBase + wave × amplitude, every frame while the game's time scale is above
// timescaleMin (so a paused game holds its lights). The wave is noise, sine, triangle, square,
// saw or inverted saw of (game time + phase) × frequency; noise draws a new value every frame, or
// every `frequency` seconds, and may ease towards it.
//
// It drives the light on its own object, or, with useOutsideLight, up to MAX_OUTSIDE_LIGHTS
// lights of other objects. The base values are recorded once, at the first successful set-up;
// properties the wave does not drive are put back to their recorded values every frame, so
// other code cannot move them for long.
//
// Set-up problems are written to the log (with displayScriptErrors): a missing own light (fixed
// by adding one later, which is logged too), an empty entry in the outside list (not fixed until
// the behaviour is made anew), a list longer than MAX_OUTSIDE_LIGHTS (none of it is driven).
#include <array>
#include <string>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Light;
}  // namespace engine

namespace game {

class LightFlickerPulse : public engine::Behaviour {
public:
    enum class UseType { Color = 0, Intensity = 1, Range = 2, Off = 3 };
    enum class WaveFunction { Noise = 0, Sin = 1, Tri = 2, Sqr = 3, Saw = 4, SawInv = 5 };

    // The recorded-value arrays are allocated up front at this size; longer lists are refused.
    static constexpr size_t MAX_OUTSIDE_LIGHTS = 49;

    static void Reflect(engine::TypeBuilder<LightFlickerPulse>& t);

    // The wave at game time t: sets x (cycle position), y (wave value) and z (the factor).
    void CalWaveFunc(double t);

    float Factor() const { return z; }
    float WaveValue() const { return y; }
    float CyclePosition() const { return x; }
    bool Assigned() const { return assigned; }

protected:
    void OnFrame() override;

private:
    void SetUp();
    void DriveOwnLight();
    void DriveOutsideLights();
    void RestoreOwnLight();
    void LogError(const std::string& message) const;

    // Designer fields (names as the lighting artists know them).
    UseType useType = UseType::Color;
    WaveFunction waveFunction = WaveFunction::Noise;
    bool noiseUpdatePF = true;
    bool noiseSmoothFade = false;
    float noiseSmoothSpeed = 4.0f;
    float timescaleMin = 0.1f;
    float coreBase = 0.8f;
    float amplitude = 0.4f;
    float phase = 0.0f;
    float frequency = 0.5f;  // cycles per second; for stepped noise, seconds between values
    bool useOutsideLight = false;
    std::vector<engine::Ref<engine::Light>> outsideLight;
    bool displayScriptErrors = true;

    // Recorded at set-up.
    engine::Color mainColor;
    float mainValueI = 0.0f;
    float mainValueR = 0.0f;
    std::array<engine::Color, MAX_OUTSIDE_LIGHTS> mainOutColor{};
    std::array<float, MAX_OUTSIDE_LIGHTS> mainOutValueI{};
    std::array<float, MAX_OUTSIDE_LIGHTS> mainOutValueR{};
    engine::Ref<engine::Light> lightS;

    bool error1 = false;  // the own light is missing
    bool error2 = false;  // an outside entry is empty
    bool assigned = false;
    bool limitReported = false;  // the over-long list is reported once, not every frame

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float noiseD = 0.0f;
    bool noiseGo = false;
};

}  // namespace game
