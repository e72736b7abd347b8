/*
 * Carries out one tick of Shoot: find the target, find the weapon, turn if aiming, then try to
 * fire. The robot turns even when the shot then fails.
 */
#include "packages/behaviourtree/ActionTasks.h"

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "packages/behaviourtree/BehaviourTree.h"

namespace behaviourtree {

Status Shoot::OnUpdate(TickContext& ctx) {
    const ObjectRef* ref = _target.Get();
    engine::SceneObject* target = ref ? ref->Get() : nullptr;
    if (!target) return Status::Failure;
    Weapon* weapon = ctx.tree.GetWeapon();
    if (!weapon) {
        // Warned once per task, since a robot without a weapon ends up here on each attempt.
        if (!_warnedNoWeapon) {
            _warnedNoWeapon = true;
            engine::Log::Warning("Shoot: this robot has no weapon", ctx.owner.Name());
        }
        return Status::Failure;
    }
    if (_aim) {
        engine::Transform& self = ctx.owner.GetTransform();
        engine::Vector3 facing = target->GetTransform().Position() - self.Position();
        facing.y = 0.0f;
        // A target straight above or below leaves no direction once y is zeroed, so the robot
        // keeps its rotation.
        if (facing.SqrMagnitude() > 1e-8f) self.SetRotation(engine::Quaternion::LookRotation(facing));
    }
    return weapon->TryFire(*target) ? Status::Success : Status::Failure;
}

}  // namespace behaviourtree
