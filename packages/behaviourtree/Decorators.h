#pragma once
// Nodes that change what their single child reports.
#include "packages/behaviourtree/Node.h"

namespace behaviourtree {

// Success becomes Failure and the other way round; Running stays Running.
class Inverter : public Decorator {
protected:
    Status OnUpdate(TickContext& ctx) override;
};

// Runs its child again each time it finishes: `count` times (then succeeds), or forever when the
// count is 0. The child restarts on the next tick, never within the same one, so a child that
// finishes at once cannot spin a tick forever. With stopOnFailure a failing child ends the
// repeater with Failure.
class Repeater : public Decorator {
public:
    explicit Repeater(int count = 0, bool stopOnFailure = false) : _count(count), _stopOnFailure(stopOnFailure) {}
    int Count() const { return _count; }
    void SetCount(int count) { _count = count < 0 ? 0 : count; }
    bool StopOnFailure() const { return _stopOnFailure; }
    void SetStopOnFailure(bool stop) { _stopOnFailure = stop; }
    // Finished runs of the child in the current repeat.
    int Completed() const { return _completed; }

protected:
    void OnStart(TickContext& ctx) override;
    Status OnUpdate(TickContext& ctx) override;
    void OnReset() override { _completed = 0; }

private:
    int _count;
    bool _stopOnFailure;
    int _completed = 0;
};

}  // namespace behaviourtree
