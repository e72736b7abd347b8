/*
 * Aim does the turning, and the two frame hooks only decide when it runs: _continuous picks one of
 * them.
 */
#include "game/gameplay/Compass.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Compass::Reflect(engine::TypeBuilder<Compass>& t) {
    t.Field("Target", &Compass::_target).Field("RotationIntensity", &Compass::_rotationIntensity).Field("continuous", &Compass::_continuous);
}

void CompassCamera::Reflect(engine::TypeBuilder<CompassCamera>& t) { t.Inherit<Compass>(); }

engine::SceneObject* Compass::Target() const { return _target.Get(); }
// Does not turn the pointer: one that is not continuous needs a call to Aim after its first frame.
void Compass::SetTarget(engine::SceneObject* target) { _target.Reset(target); }

void Compass::Aim() {
    engine::SceneObject* target = _target.Get();
    if (!target) return;
    engine::Transform& tr = GetTransform();
    const engine::Vector3 to = target->GetTransform().Position() - tr.Position();
    if (to.SqrMagnitude() < 1e-12f) return;
    tr.LookAt(target->GetTransform().Position(), engine::Vector3::Up());
    // LookAt has just written a whole new rotation, so the scaling does not pile up: a turn of 90
    // at 0.5 gives 45 every frame.
    tr.SetEulerAngles(engine::Vector3::Scale(tr.EulerAngles(), _rotationIntensity));
}

void Compass::OnFirstFrame() {
    if (!_continuous) Aim();
}

void Compass::OnFrame() {
    if (_continuous) Aim();
}

}  // namespace game
