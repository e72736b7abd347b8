#pragma once
// A scene's own fog, ambient light and sky: applied to the render settings when the scene starts
// (and the renderer asked to gather the surroundings' light again).
//
// "background": "Sky" draws the sky gradient (skyTop overhead, skyHorizon, skyGround below,
// with the main directional light's sun disc) behind everything in place of the cameras' clear
// colour; "ambientMode": "Sky" lights surfaces by the same three colours from their directions
// (times ambientIntensity) in place of the flat ambientLight.
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class SceneBackground { Color, Sky };

class SceneLighting : public Behaviour {
public:
    static void Reflect(TypeBuilder<SceneLighting>& t);

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    SceneBackground background = SceneBackground::Color;
    AmbientMode ambientMode = AmbientMode::Flat;
    float ambientIntensity = 1.0f;
    Color skyTop{0.22f, 0.42f, 0.78f, 1.0f};
    Color skyHorizon{0.70f, 0.78f, 0.86f, 1.0f};
    Color skyGround{0.24f, 0.22f, 0.20f, 1.0f};

    void Apply() const;

protected:
    void OnWake() override { Apply(); }
    // A scene without lighting of its own shows no sky left over from the last one.
    void OnDestroyed() override;
};

}  // namespace engine
