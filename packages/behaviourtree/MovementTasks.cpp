/*
 * Moves or turns the tree's owner, either by handing destinations to the tree's driver or by
 * changing the transform directly. The driver is looked up again on each update, so a task can
 * switch between the two ways in mid-run. Direct steps are scaled by the game time since the
 * previous tick, which starting a task sets to now. Lost targets and routes without a living
 * waypoint end in Failure.
 */
#include "packages/behaviourtree/MovementTasks.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "packages/behaviourtree/BehaviourTree.h"

namespace behaviourtree {

using engine::Vector3;

// The first update of a run therefore measures no elapsed time, and time spent outside the task
// never becomes movement.
void MoveTask::OnStart(TickContext& ctx) { _lastTick = ctx.now; }

void MoveTask::OnStop(TickContext& ctx, bool) {
    // Only a task that sent a destination stops the driver. Clearing both fields makes the next
    // run send its destination again.
    if (_driving)
        if (MovementDriver* driver = ctx.tree.Movement()) driver->Stop();
    _driving = false;
    _drivenId = nullptr;
}

float MoveTask::StepSeconds(const TickContext& ctx) {
    double seconds = ctx.now - _lastTick;
    _lastTick = ctx.now;
    // Written as a negation so that NaN also yields 0, like a clock that stood still or went back.
    if (!(seconds > 0.0)) return 0.0f;
    if (seconds > _move.maxStepSeconds) seconds = _move.maxStepSeconds;
    return static_cast<float>(seconds);
}

bool MoveTask::IsWithin(const Vector3& from, const Vector3& to, float distance) const {
    Vector3 delta = to - from;
    if (_move.horizontal) delta.y = 0.0f;
    return delta.SqrMagnitude() <= distance * distance;
}

bool MoveTask::StepTowards(engine::SceneObject& self, const Vector3& goal, float stopShort, float seconds) const {
    engine::Transform& transform = self.GetTransform();
    const Vector3 position = transform.Position();
    // Aiming at the object's own height keeps the step level and leaves height out of the
    // distance.
    const Vector3 aim = _move.horizontal ? Vector3(goal.x, position.y, goal.z) : goal;
    const Vector3 delta = aim - position;
    const float distance = delta.Magnitude();
    const float reach = distance - stopShort;
    if (reach > 0.0f && seconds > 0.0f && _move.speed > 0.0f) {
        // The step never passes the stopping point. At distance 4 with stopShort 1.5, reach is
        // 2.5: speed 2 for one second moves 2 units, while two seconds move 2.5, not 4.
        const float step = _move.speed * seconds < reach ? _move.speed * seconds : reach;
        transform.SetPosition(position + delta * (step / distance));
        if (_move.faceMovement) {
            const Vector3 facing(delta.x, 0.0f, delta.z);
            // A purely vertical move has no heading on the ground, so the rotation stays as it
            // was.
            if (facing.SqrMagnitude() > 1e-8f) transform.SetRotation(engine::Quaternion::LookRotation(facing));
        }
    }
    return IsWithin(transform.Position(), goal, _move.arrivalDistance);
}

void MoveTask::Drive(MovementDriver& driver, const Vector3& destination) {
    _driving = true;
    _drivenId = &driver;
    driver.SetDestination(destination);
}

bool Patrol::SetWaypoints(ObjectList waypoints) {
    ObjectList* list = _waypoints.Get();
    if (!list) return false;
    *list = std::move(waypoints);
    _index = 0;
    // SIZE_MAX matches no waypoint, so the next update sends the new route's first destination
    // even if the old index was also 0.
    _sentIndex = SIZE_MAX;
    return true;
}

engine::SceneObject* Patrol::CurrentWaypoint(const ObjectList& list) {
    const size_t count = list.size();
    // The list is shared and may have become shorter since the last tick.
    if (_index >= count) _index = 0;
    // One lap at most, so a list of destroyed objects ends the search. Skipping moves _index
    // itself, which keeps later ticks from searching again.
    for (size_t tries = 0; tries < count; ++tries) {
        if (engine::SceneObject* waypoint = list[_index].Get()) return waypoint;
        _index = (_index + 1) % count;
    }
    return nullptr;
}

Status Patrol::OnUpdate(TickContext& ctx) {
    const ObjectList* list = _waypoints.Get();
    if (!list || list->empty()) return Status::Failure;
    engine::SceneObject* waypoint = CurrentWaypoint(*list);
    if (!waypoint) return Status::Failure;

    // Measured with a driver too, so that if the driver goes away the first direct step covers
    // only the latest gap.
    const float seconds = StepSeconds(ctx);
    const Vector3 goal = waypoint->GetTransform().Position();
    bool arrived = false;
    MovementDriver* driver = ctx.tree.Movement();
    if (driver) {
        // A destination goes out only for a new driver or a new index, not on every tick.
        if (!IsDriving(*driver) || _sentIndex != _index) {
            Drive(*driver, goal);
            _sentIndex = _index;
        }
        arrived = driver->Arrived() || IsWithin(ctx.owner.GetTransform().Position(), goal, _move.arrivalDistance);
    } else {
        arrived = StepTowards(ctx.owner, goal, 0.0f, seconds);
    }
    if (!arrived) return Status::Running;

    ++_index;
    if (_index >= list->size()) {
        // Wrapping before the Success lets a later run start at the first waypoint: with three
        // waypoints, index 2 becomes 3, then 0.
        _index = 0;
        if (!_loop) return Status::Success;
    }
    // Head on at once: between sparse ticks a driven robot would otherwise wait at the waypoint.
    if (driver) {
        if (engine::SceneObject* next = CurrentWaypoint(*list)) {
            Drive(*driver, next->GetTransform().Position());
            _sentIndex = _index;
        }
    }
    return Status::Running;
}

Status SeekTarget::OnUpdate(TickContext& ctx) {
    const ObjectRef* target = _target.Get();
    engine::SceneObject* object = target ? target->Get() : nullptr;
    if (!object) return Status::Failure;
    const Vector3 goal = object->GetTransform().Position();
    const float seconds = StepSeconds(ctx);
    if (IsWithin(ctx.owner.GetTransform().Position(), goal, _move.arrivalDistance)) return Status::Success;
    if (MovementDriver* driver = ctx.tree.Movement()) {
        Drive(*driver, goal);  // every tick: the target moves
        return Status::Running;
    }
    // Stopping short by the arrival distance keeps the walker from stepping onto the target.
    return StepTowards(ctx.owner, goal, _move.arrivalDistance, seconds) ? Status::Success : Status::Running;
}

Status FaceTarget::OnUpdate(TickContext& ctx) {
    const ObjectRef* ref = _target.Get();
    engine::SceneObject* target = ref ? ref->Get() : nullptr;
    if (!target) return Status::Failure;
    engine::Transform& self = ctx.owner.GetTransform();
    const Vector3 goal = target->GetTransform().Position();
    Vector3 to = goal - self.Position();
    to.y = 0.0f;
    const double seconds = ctx.now - _lastTick;
    _lastTick = ctx.now;
    if (to.SqrMagnitude() < 1e-8f) return Status::Success;  // standing on it: any facing will do
    const Vector3 forward = self.Forward();
    const Vector3 flatForward(forward.x, 0.0f, forward.z);
    if (flatForward.SqrMagnitude() > 1e-8f && Vector3::Angle(flatForward, to) <= _tolerance) return Status::Success;
    MovementDriver* driver = ctx.tree.Movement();
    // A driver that returns false leaves the turning to this task. At 360 degrees per second, 0.1
    // seconds allow 36 degrees.
    if (!driver || !driver->TurnTowards(goal)) {
        const float step = seconds > 0.0 ? static_cast<float>(seconds) * _turnSpeed : 0.0f;
        self.SetRotation(engine::Quaternion::RotateTowards(self.Rotation(), engine::Quaternion::LookRotation(to.Normalized()), step));
        const Vector3 turned = self.Forward();
        // Checked again after the turn, so a large enough step succeeds in the same tick.
        if (Vector3::Angle(Vector3(turned.x, 0.0f, turned.z), to) <= _tolerance) return Status::Success;
    }
    return Status::Running;
}

void Idle::OnStart(TickContext& ctx) {
    // Halts a walk whichever task began it, once per run.
    if (MovementDriver* driver = ctx.tree.Movement()) driver->Stop();
}

}  // namespace behaviourtree
