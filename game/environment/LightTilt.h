#pragma once
// A living light: a flame or a faulty tube. Its intensity flickers around the recorded value
// (a sine of its own clock plus noise), it may wobble about its recorded world position and
// breathe in range, and it may fade back and forth between its recorded colour and TiltColor,
// taking Tempo seconds each way. The light's values are recorded before the first frame.
//
// Its own clock runs on scaled frame time × Tempo, the colour fade on game time, so both stop
// while the game is paused.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Light;
}  // namespace engine

namespace game {

class LightTilt : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LightTilt>& t);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float Tempo = 1.0f;
    bool EnableIntensity = true;
    float RandomIntensity = 0.1f;
    float Fluctuation = 0.2f;
    bool EnableMovement = false;
    float MovFluct = 0.01f;
    float PositionRandom = 0.1f;
    float RangeFluct = 0.1f;
    bool EnableColorChange = false;
    engine::Color TiltColor = engine::Color::White();

    float OriginalInt = 0.0f;
    engine::Vector3 OriginalPos{};
    engine::Color OriginalColor;
    float OriginalRan = 0.0f;

    float Tmp = 0.0f;
    float TiltInt = 0.0f;
    float TiltMovx = 0.0f;
    float TiltMovy = 0.0f;
    float TiltMovz = 0.0f;
    bool _recorded = false;
};

}  // namespace game
