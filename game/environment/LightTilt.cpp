/*
 * Records a light's values once, then rebuilds them every frame as recorded value plus an offset
 * from the running phase Tmp. Since nothing is added to the light's present values, the noise and
 * wobble cannot drift. The three switches work independently, and the movement switch also drives
 * the range.
 */
#include "game/environment/LightTilt.h"

#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneObject.h"

namespace game {

void LightTilt::Reflect(engine::TypeBuilder<LightTilt>& t) {
    t.Field("Tempo", &LightTilt::Tempo)
        .Field("EnableIntensity", &LightTilt::EnableIntensity)
        .Field("RandomIntensity", &LightTilt::RandomIntensity)
        .Field("Fluctuation", &LightTilt::Fluctuation)
        .Field("EnableMovement", &LightTilt::EnableMovement)
        .Field("MovFluct", &LightTilt::MovFluct)
        .Field("PositionRandom", &LightTilt::PositionRandom)
        .Field("RangeFluct", &LightTilt::RangeFluct)
        .Field("EnableColorChange", &LightTilt::EnableColorChange)
        .Field("TiltColor", &LightTilt::TiltColor)
        .Field("OriginalInt", &LightTilt::OriginalInt)
        .Field("OriginalPos", &LightTilt::OriginalPos)
        .Field("OriginalColor", &LightTilt::OriginalColor)
        .Field("OriginalRan", &LightTilt::OriginalRan)
        .Field("Tmp", &LightTilt::Tmp)
        .Field("TiltInt", &LightTilt::TiltInt);
}

void LightTilt::OnFirstFrame() {
    engine::Light* light = Object().GetComponent<engine::Light>();
    // Leaves _recorded false, so OnFrame ignores a light added later, whose base values were never
    // taken.
    if (!light) return;
    OriginalInt = light->intensity;
    OriginalPos = GetTransform().Position();
    OriginalColor = light->color;
    OriginalRan = light->range;
    _recorded = true;
}

void LightTilt::OnFrame() {
    engine::Light* light = Object().GetComponent<engine::Light>();
    if (!light || !_recorded) return;

    // Tmp is a phase in radians: at Tempo 1 a full sine takes about 6.3 seconds. Summing it up
    // lets Tempo change without a jump in the wave.
    Tmp += engine::Time::DeltaTime() * Tempo;
    if (EnableIntensity) {
        // The noise only adds. With an original of 1 and the default settings the intensity lies
        // between 0.8 and 1.3.
        TiltInt = OriginalInt + std::sin(Tmp) * Fluctuation + engine::Random::Range(0.0f, RandomIntensity);
        light->intensity = TiltInt;
    }
    if (EnableMovement) {
        const float r1 = engine::Random::Range(-PositionRandom, PositionRandom);
        const float r2 = engine::Random::Range(-PositionRandom, PositionRandom);
        const float r3 = engine::Random::Range(-PositionRandom, PositionRandom);
        // The cosine of a sine stays between about 0.54 and 1, so before noise the x offset keeps
        // the sign of MovFluct. The y and z waves swing both ways, to about 0.84 of it.
        TiltMovx = std::cos(std::sin(Tmp)) * MovFluct + r1;
        TiltMovy = std::sin(std::cos(Tmp)) * MovFluct + r2;
        TiltMovz = std::sin(std::sin(Tmp)) * MovFluct + r3;
        // Set from the recorded position, so a move made by other code is overwritten on the next
        // frame.
        GetTransform().SetPosition(OriginalPos + engine::Vector3(TiltMovx, TiltMovy, TiltMovz));
        light->range = OriginalRan + std::sin(Tmp) * RangeFluct;
    }
    if (EnableColorChange) {
        // A tempo of zero has no fade to run: the light keeps its colour instead of turning NaN.
        const float blend = Tempo > 0.0f
                                ? engine::MathUtil::PingPong(static_cast<float>(engine::Time::GameTime()), Tempo) / Tempo
                                : 0.0f;
        // With Tempo 2 and game time 3, PingPong gives 1 and the blend is 0.5, halfway on the way
        // back.
        light->color = engine::Color::Lerp(OriginalColor, TiltColor, blend);
    }
}

}  // namespace game
