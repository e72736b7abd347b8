/*
 * Passes each tick to a single child and translates its result, failing when there is no child.
 */
#include "packages/behaviourtree/Decorators.h"

namespace behaviourtree {

Status Inverter::OnUpdate(TickContext& ctx) {
    if (!_child) return Status::Failure;
    switch (_child->Tick(ctx)) {
        case Status::Success: return Status::Failure;
        case Status::Failure: return Status::Success;
        case Status::Running: return Status::Running;
    }
    return Status::Failure;
}

void Repeater::OnStart(TickContext&) { _completed = 0; }

Status Repeater::OnUpdate(TickContext& ctx) {
    if (!_child) return Status::Failure;
    const Status status = _child->Tick(ctx);
    if (status == Status::Running) return Status::Running;
    if (status == Status::Failure && _stopOnFailure) return Status::Failure;
    // Failures count as finished runs too unless stopOnFailure is set. With a count of 3, the
    // first two finishes report Running and the third Success.
    ++_completed;
    if (_count > 0 && _completed >= _count) return Status::Success;
    return Status::Running;
}

}  // namespace behaviourtree
