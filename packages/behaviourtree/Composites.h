#pragma once
// The flow nodes: a sequence runs its children in order until one does not succeed, a selector
// until one does not fail, a parallel runs all children together.
#include <vector>

#include "packages/behaviourtree/Node.h"

namespace behaviourtree {

// Runs children in order while they report `continueOn`. A plain one resumes at the running child
// on the next tick; a reactive one starts from the first child on every tick and aborts a
// later running child as soon as an earlier one decides, so conditions in front of a long task
// are checked again each tick.
class OrderedComposite : public Composite {
public:
    bool Reactive() const { return _reactive; }
    void SetReactive(bool reactive) { _reactive = reactive; }

protected:
    explicit OrderedComposite(Status continueOn) : _continueOn(continueOn) {}
    void OnStart(TickContext& ctx) override;
    Status OnUpdate(TickContext& ctx) override;

private:
    Status _continueOn;
    bool _reactive = false;
    size_t _current = 0;
};

// Succeeds when every child succeeds (an empty one succeeds); fails with the first failure.
class Sequence : public OrderedComposite {
public:
    Sequence() : OrderedComposite(Status::Success) {}
};

// Succeeds with the first child that succeeds; fails when every child fails (an empty one fails).
class Selector : public OrderedComposite {
public:
    Selector() : OrderedComposite(Status::Failure) {}
};

enum class ParallelPolicy {
    RequireAll,  // succeeds when all children succeeded, fails as soon as one fails
    RequireOne,  // succeeds as soon as one child succeeds, fails when all failed
};

// Ticks every unfinished child on each tick; children that finished wait for the others. When
// the policy decides, children still running are aborted.
class Parallel : public Composite {
public:
    explicit Parallel(ParallelPolicy policy = ParallelPolicy::RequireAll) : _policy(policy) {}
    ParallelPolicy Policy() const { return _policy; }
    void SetPolicy(ParallelPolicy policy) { _policy = policy; }

protected:
    void OnStart(TickContext& ctx) override;
    Status OnUpdate(TickContext& ctx) override;
    void OnChildAdded() override { _results.resize(_children.size(), Status::Running); }

private:
    ParallelPolicy _policy;
    std::vector<Status> _results;
};

}  // namespace behaviourtree
