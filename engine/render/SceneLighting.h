#pragma once
// A scene's own fog and ambient light: applied to the render settings when the scene starts.
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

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

    void Apply() const;

protected:
    void OnWake() override { Apply(); }
};

}  // namespace engine
