#pragma once
// Pointers that turn their object towards a target object: compass needles on the showcase tags,
// arrows over props. After aiming, each Euler angle (as the engine reads it, 0 to 360 degrees) is
// multiplied by RotationIntensity, so an intensity of (0, 1, 0) keeps only the turn about the
// vertical axis, and 0.5 on an axis reading 350 degrees sets 175 there (not -5: the angle is
// scaled as read, not as the shortest turn).
//
// With `continuous` the pointer aims every frame; without it, once, before its first frame.
// With no target, or one at the pointer's own position, it keeps its rotation.
//
// CompassCamera is the same pointer under the name the camera rigs use.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Compass : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Compass>& t);

    engine::SceneObject* Target() const;
    void SetTarget(engine::SceneObject* target);

    // Turns towards the target now.
    void Aim();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::SceneObject> _target;
    engine::Vector3 _rotationIntensity{1.0f, 1.0f, 1.0f};
    bool _continuous = true;
};

class CompassCamera : public Compass {
public:
    static void Reflect(engine::TypeBuilder<CompassCamera>& t);
};

}  // namespace game
