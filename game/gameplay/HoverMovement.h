#pragma once
// The hovercraft's model floating in place while the craft waits: a slow bob on the vertical
// axis and a gentle roll (with a quarter of it in pitch), both cosine waves of game time, so
// they stop with the game when it is paused and every copy floats in step.
//
// The bob runs only while the craft's body is not moving forward (its world velocity along +z
// below 0.1); once it moves, the model keeps the pose it had. A craft without a body never
// moves, so its model always floats. The pose is relative to the model's local pose when it
// wakes.
#include "engine/core/EngineObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Rigidbody;
}  // namespace engine

namespace game {

class HoverMovement : public engine::Behaviour {
public:
    // Forward speed (world +z, units per second) from which the craft counts as under way.
    static constexpr float MOVING_SPEED = 0.1f;

    static void Reflect(engine::TypeBuilder<HoverMovement>& t);

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    float _movementSpeed = 1.0f;  // radians per second of the bob
    float _rotationSpeed = 1.0f;  // radians per second of the rocking
    float _movementRange = 1.0f;  // world units
    float _rotationRange = 1.0f;  // degrees of roll
    engine::Ref<engine::Rigidbody> _shipRb;
    engine::Vector3 _startPosition{};
    engine::Quaternion _startRotation{};
};

}  // namespace game
