#pragma once
// A light source. Directional lights shine along the object's forward axis from infinitely
// far away; point lights reach `range` world units; spot lights add a cone of `spotAngle`
// degrees (full angle) around forward. On and off through the behaviour's enabled flag.
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
public:
    static void Reflect(TypeBuilder<Light>& t);
    ~Light() override;

    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    bool shadows = false;

    // Colour times intensity: what a shader multiplies surfaces by.
    Color Radiance() const { return color * intensity; }

protected:
    // Subclasses that override these must call them: they keep the enabled list.
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
