/*
 * Answers distance and sight questions about a shared target within one tick. A missing target is
 * a Failure, even while a sight is remembered. The sight check goes from cheap to costly:
 * distance, then cone, then the tree's line-of-sight test. Its last success is stored as game time
 * in a shared variable.
 */
#include "packages/behaviourtree/ConditionTasks.h"

#include "engine/scene/SceneObject.h"
#include "packages/behaviourtree/BehaviourTree.h"

namespace behaviourtree {

using engine::Vector3;

namespace {

engine::SceneObject* TargetOf(const VariableRef<ObjectRef>& variable) {
    const ObjectRef* ref = variable.Get();
    return ref ? ref->Get() : nullptr;
}

}  // namespace

Status WithinDistance::OnUpdate(TickContext& ctx) {
    engine::SceneObject* target = TargetOf(_target);
    if (!target) return Status::Failure;
    const Vector3 delta = target->GetTransform().Position() - ctx.owner.GetTransform().Position();
    return delta.SqrMagnitude() <= _distance * _distance ? Status::Success : Status::Failure;
}

bool CanSeeTarget::Bind(SharedVariables& variables, std::string& error) {
    if (!_target.Bind(variables, error)) return false;
    // An undefined sight time must be defined before binding. One that already exists keeps its
    // value.
    if (_seen.Name().empty()) return true;
    if (!variables.Has(_seen.Name())) variables.Define(_seen.Name(), NEVER_SEEN);
    return _seen.Bind(variables, error);
}

Status CanSeeTarget::OnUpdate(TickContext& ctx) {
    engine::SceneObject* target = TargetOf(_target);
    if (!target) return Status::Failure;
    float* seenAt = _seen.Get();
    if (Sees(ctx, *target)) {
        if (seenAt) *seenAt = static_cast<float>(ctx.now);
        return Status::Success;
    }
    // With a memory of 3, a target seen at 10 still counts at 13 but not at 13.5. NEVER_SEEN gives
    // a gap of about 1e30, beyond any normal memory.
    const bool remembered = seenAt && _memory > 0.0f && ctx.now - static_cast<double>(*seenAt) <= static_cast<double>(_memory);
    return remembered ? Status::Success : Status::Failure;
}

bool CanSeeTarget::Sees(TickContext& ctx, engine::SceneObject& target) const {
    const engine::Transform& self = ctx.owner.GetTransform();
    const Vector3 lift(0.0f, _eyeHeight, 0.0f);
    const Vector3 from = self.Position() + lift;
    // The same lift at both ends leaves distance and angle alone; it only matters to the
    // line-of-sight test.
    const Vector3 to = target.GetTransform().Position() + lift;
    const Vector3 delta = to - from;
    if (delta.SqrMagnitude() > _viewDistance * _viewDistance) return false;

    const Vector3 forward = self.Forward();
    // Flattening ignores height differences, and the angle is compared with half the opening: 120
    // degrees allows 60 to either side.
    const Vector3 flatForward(forward.x, 0.0f, forward.z);
    const Vector3 flatDelta(delta.x, 0.0f, delta.z);
    // Straight above or below, or a robot looking straight down: the cone says nothing then.
    if (flatForward.SqrMagnitude() > 1e-8f && flatDelta.SqrMagnitude() > 1e-8f &&
        Vector3::Angle(flatForward, flatDelta) > _viewAngle * 0.5f)
        return false;

    if (const LineOfSightTest* lineOfSight = ctx.tree.LineOfSight()) {
        if (!(*lineOfSight)(from, to)) return false;
    }
    return true;
}

}  // namespace behaviourtree
