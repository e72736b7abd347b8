/*
 * Turns a stored decision, walking to a point or facing one, into per-frame input for the
 * character's locomotion. SetDestination and TurnTowards only record the goal, and each replaces
 * the other; OnFrame then carries it out until Stop or a new goal. A dead character is no longer
 * driven.
 */
#include "packages/character/LocomotionDriver.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/CharacterLocomotion.h"

namespace character {
namespace {
engine::Vector3 Flat(const engine::Vector3& v) { return engine::Vector3(v.x, 0.0f, v.z); }
}  // namespace

void LocomotionDriver::Reflect(engine::TypeBuilder<LocomotionDriver>& t) { t.Field("arrivalDistance", &LocomotionDriver::arrivalDistance); }

void LocomotionDriver::SetDestination(engine::Vector3 destination) {
    _destination = destination;
    _moving = true;
    _turning = false;
}

bool LocomotionDriver::TurnTowards(engine::Vector3 point) {
    // Stop clears both flags and the move input, so it must come before _turning is set.
    Stop();
    _facePoint = point;
    _turning = true;
    return true;
}

void LocomotionDriver::OnWake() {
    _locomotion.Reset(Object().GetComponent<CharacterLocomotion>());
    _health.Reset(Object().GetComponent<CharacterHealth>());
}

CharacterLocomotion* LocomotionDriver::Locomotion() {
    // Tries again if the locomotion was not there when OnWake ran.
    if (!_locomotion) _locomotion.Reset(Object().GetComponent<CharacterLocomotion>());
    return _locomotion.Get();
}

void LocomotionDriver::Stop() {
    _moving = false;
    _turning = false;
    if (CharacterLocomotion* locomotion = Locomotion()) locomotion->SetMoveInput(engine::Vector2(0, 0));
}

bool LocomotionDriver::Arrived() const {
    // Height is ignored, so a destination on a floor above counts as reached from directly below.
    return Flat(_destination - GetTransform().Position()).Magnitude() <= arrivalDistance;
}

void LocomotionDriver::OnFrame() {
    CharacterLocomotion* locomotion = Locomotion();
    if (!locomotion) return;
    if (const CharacterHealth* health = _health.Get(); health && !health->IsAlive()) return;
    if (_turning) {
        const engine::Vector3 to = Flat(_facePoint - GetTransform().Position());
        if (to.SqrMagnitude() < 1e-6f) return;
        // The locomotion turns a character towards where it walks; standing, the driver turns it,
        // at the locomotion's own rate.
        engine::Transform& t = GetTransform();
        const engine::Quaternion target = engine::Quaternion::LookRotation(to.Normalized());
        // At a rotationSpeed of 360 and a frame of 0.02 seconds, the turn is at most 7.2 degrees.
        t.SetRotation(engine::Quaternion::RotateTowards(t.Rotation(), target, std::max(0.0f, locomotion->rotationSpeed) * engine::Time::DeltaTime()));
        return;
    }
    if (!_moving) return;
    engine::Vector3 to = Flat(_destination - GetTransform().Position());
    if (to.Magnitude() <= arrivalDistance) {
        // _moving stays set, so a character pushed out of arrivalDistance walks back.
        locomotion->SetMoveInput(engine::Vector2(0, 0));
        return;
    }
    engine::Vector3 dir = to.Normalized();
    // Without a camera or look direction the move input is in world axes: x right, y forward.
    locomotion->SetLookDirection(dir);
    // The input is a constant full forward; the heading is carried by the look direction.
    locomotion->SetMoveInput(engine::Vector2(0.0f, 1.0f));
}

}  // namespace character
