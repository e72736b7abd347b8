#include "packages/character/LocomotionDriver.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "packages/character/CharacterLocomotion.h"

namespace character {
namespace {
engine::Vector3 Flat(const engine::Vector3& v) { return engine::Vector3(v.x, 0.0f, v.z); }
}  // namespace

void LocomotionDriver::Reflect(engine::TypeBuilder<LocomotionDriver>& t) { t.Field("arrivalDistance", &LocomotionDriver::arrivalDistance); }

void LocomotionDriver::SetDestination(engine::Vector3 destination) {
    _destination = destination;
    _moving = true;
}

void LocomotionDriver::Stop() {
    _moving = false;
    if (auto* locomotion = _locomotion.Get(Object())) locomotion->SetMoveInput(engine::Vector2(0, 0));
}

bool LocomotionDriver::Arrived() const {
    return Flat(_destination - GetTransform().Position()).Magnitude() <= arrivalDistance;
}

void LocomotionDriver::OnFrame() {
    if (!_moving) return;
    CharacterLocomotion* locomotion = _locomotion.Get(Object());
    if (!locomotion) return;
    engine::Vector3 to = Flat(_destination - GetTransform().Position());
    if (to.Magnitude() <= arrivalDistance) {
        locomotion->SetMoveInput(engine::Vector2(0, 0));
        return;
    }
    engine::Vector3 dir = to.Normalized();
    // Without a camera or look direction the move input is in world axes: x right, y forward.
    locomotion->SetLookDirection(dir);
    locomotion->SetMoveInput(engine::Vector2(0.0f, 1.0f));
}

}  // namespace character
