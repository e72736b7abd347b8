/*
 * Floats a model around the pose it woke in, with a bob and a sway driven by game time. While the
 * ship's body moves forward along z at the threshold speed or faster, the pose is left as it is.
 */
#include "game/gameplay/HoverMovement.h"

#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace game {

void HoverMovement::Reflect(engine::TypeBuilder<HoverMovement>& t) {
    t.Field("_movementSpeed", &HoverMovement::_movementSpeed)
        .Field("_rotationSpeed", &HoverMovement::_rotationSpeed)
        .Field("_movementRange", &HoverMovement::_movementRange)
        .Field("_rotationRange", &HoverMovement::_rotationRange)
        .Field("_shipRb", &HoverMovement::_shipRb)
        .Field("_startPosition", &HoverMovement::_startPosition)
        .Field("_startRotation", &HoverMovement::_startRotation);
}

void HoverMovement::OnWake() {
    _startPosition = GetTransform().LocalPosition();
    _startRotation = GetTransform().LocalRotation();
}

void HoverMovement::OnFrame() {
    // Signed on purpose: reversing along -z still reads as waiting, so the model keeps floating.
    if (engine::Rigidbody* body = _shipRb.Get(); body && body->Velocity().z >= MOVING_SPEED) return;

    const double t = engine::Time::GameTime();
    // The speed is in radians per second: at 2 one bob takes about 3.14 seconds.
    const float bob = static_cast<float>(std::cos(t * _movementSpeed)) * _movementRange;
    const float roll = static_cast<float>(std::cos(t * _rotationSpeed)) * _rotationRange;
    engine::Transform& tr = GetTransform();
    // Offsets start from the stored pose, not the current one, so they never add up over frames.
    tr.SetLocalPosition(_startPosition + engine::Vector3(0.0f, bob, 0.0f));
    // Pitch is a quarter of the roll: a range of 4 rolls by up to 4 and pitches by up to 1.
    tr.SetLocalRotation(_startRotation * engine::Quaternion::Euler(roll * 0.25f, 0.0f, roll));
}

}  // namespace game
