/*
 * Runs several children under one parent, in order or side by side. Progress is kept between ticks
 * as a child index or a list of results, and is set back on each start.
 */
#include "packages/behaviourtree/Composites.h"

namespace behaviourtree {

void OrderedComposite::OnStart(TickContext&) { _current = 0; }

Status OrderedComposite::OnUpdate(TickContext& ctx) {
    const size_t count = _children.size();
    for (size_t i = _reactive ? 0 : _current; i < count; ++i) {
        const Status status = _children[i]->Tick(ctx);
        if (status == _continueOn) continue;
        if (_reactive) {
            // A branch after this one may still run from an earlier tick: this child outranks it.
            for (size_t later = i + 1; later < count; ++later) _children[later]->Abort(ctx);
        }
        _current = i;
        return status;
    }
    _current = count;
    return _continueOn;
}

void Parallel::OnStart(TickContext&) {
    for (Status& result : _results) result = Status::Running;
}

Status Parallel::OnUpdate(TickContext& ctx) {
    size_t succeeded = 0;
    size_t failed = 0;
    for (size_t i = 0; i < _children.size(); ++i) {
        // A finished child keeps its result and is not ticked again, because Tick would start it
        // anew.
        if (_results[i] == Status::Running) _results[i] = _children[i]->Tick(ctx);
        if (_results[i] == Status::Success) ++succeeded;
        if (_results[i] == Status::Failure) ++failed;
    }
    const size_t count = _children.size();
    // One success and one failure in the same tick give Success here but Failure under RequireAll.
    // Without children this branch fails.
    if (_policy == ParallelPolicy::RequireOne) {
        if (succeeded > 0) return Status::Success;
        if (failed == count) return Status::Failure;
    } else {
        if (failed > 0) return Status::Failure;
        if (succeeded == count) return Status::Success;
    }
    return Status::Running;
}

}  // namespace behaviourtree
