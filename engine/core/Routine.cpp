/*
 * Runs coroutines as stacks of frames, one RoutineRun per started routine. A co_await stores its
 * wait and the current frame number in the promise; Step resumes the top of the stack until
 * WaitOver says no, and a finished child hands control to its parent in the same step. Start takes
 * the first step itself and ResumeAll the later ones. The scheduler owns the runs and a run owns
 * its frames, while handles only watch. Stopping a run that is executing just sets a flag, and
 * Step destroys the frames once control is back.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// The run being stepped, which tells await_suspend where to push a child; null outside Step.
thread_local RoutineRun* t_activeRun = nullptr;

bool WaitOver(const Routine::promise_type& p) {
    if (p.wait == Routine::Wait::Child) return false;
    // A wait set in frame 10 fails here while FrameCount() is 10 and is first tested in frame 11,
    // so even a zero-second wait lasts one frame.
    if (p.wait != Routine::Wait::Start && Time::FrameCount() <= p.suspendFrame) return false;
    switch (p.wait) {
        case Routine::Wait::Start:
        case Routine::Wait::NextFrame: return true;
        case Routine::Wait::ScaledSeconds: return Time::GameTime() >= p.until;
        case Routine::Wait::RealSeconds: return Time::RealTimeSinceStart() >= p.until;
        case Routine::Wait::Until: return p.condition ? p.condition() : true;
        case Routine::Wait::Child: return false;
    }
    return true;
}

void Suspend(Routine::Handle h, Routine::Wait wait) {
    auto& p = h.promise();
    p.wait = wait;
    p.suspendFrame = Time::FrameCount();
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// Takes the child's frame from the Routine and runs it up to its first suspension. Returning true
// keeps the parent suspended, with the child above it on the stack; false lets the parent go on at
// once.
bool Routine::await_suspend(Handle parent) {
    RoutineRun* run = t_activeRun;
    Handle child = Release();
    if (!run) {
        // Awaited outside the scheduler (should not happen): run it to completion eagerly.
        while (!child.done()) child.resume();
        child.destroy();
        return false;
    }
    Suspend(parent, Wait::Child);
    run->stack.push_back(child);
    child.resume();
    // When the run was stopped meanwhile, the child stays on the stack and the parent stays
    // suspended, so Step destroys both.
    if (child.done() && !run->stopped) {
        std::exception_ptr error = child.promise().error;
        run->stack.pop_back();
        child.destroy();
        // Thrown from await_suspend, the error surfaces at the parent's co_await, where the parent
        // can catch it.
        if (error) std::rethrow_exception(error);
        parent.promise().wait = Wait::Start;
        return false;  // the child finished at once: go on without suspending
    }
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, Routine::Wait::NextFrame); }

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::ScaledSeconds);
    h.promise().until = Time::GameTime() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::RealSeconds);
    h.promise().until = Time::RealTimeSinceStart() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    Suspend(h, Routine::Wait::Until);
    h.promise().condition = std::move(condition);
}

bool RoutineHandle::IsRunning() const {
    auto run = _run.lock();
    return run && !run->stopped && !run->stack.empty();
}

RoutineRun::~RoutineRun() { DestroyFrames(); }

void RoutineRun::DestroyFrames() {
    // Innermost first, since a child's frame may refer to locals of the parent awaiting it.
    while (!stack.empty()) {
        stack.back().destroy();
        stack.pop_back();
    }
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(const Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto run = std::make_shared<RoutineRun>();
    run->ownerKey = owner;
    run->stack.push_back(routine.Release());
    _runs.push_back(run);
    RoutineHandle handle{std::weak_ptr<RoutineRun>(run)};
    if (!Step(*run)) {
        // Ended (or stopped) inside its first step.
        run->DestroyFrames();
    }
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto run = handle._run.lock();
    if (!run) return;
    run->stopped = true;
    // A coroutine's frame must not be destroyed while it executes; Step does it after the resume
    // returns.
    if (!run->running) run->DestroyFrames();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& run : _runs) {
        if (run->ownerKey == owner && !run->stopped) {
            run->stopped = true;
            if (!run->running) run->DestroyFrames();
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (auto& run : _runs) {
        run->stopped = true;
        if (!run->running) run->DestroyFrames();
    }
    if (!_stepping) _runs.clear();
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& run : _runs) n += (!run->stopped && !run->stack.empty()) ? 1 : 0;
    return n;
}

bool RoutineScheduler::Step(RoutineRun& run) {
    RoutineRun* previousActive = t_activeRun;
    t_activeRun = &run;
    run.running = true;
    while (!run.stopped && !run.stack.empty()) {
        Routine::Handle top = run.stack.back();
        if (!WaitOver(top.promise())) break;
        top.resume();
        if (run.stopped) break;
        if (!top.done()) continue;  // suspended again: loop checks its new wait (never over this frame)
        // Copied out first, because the promise holding it dies with the frame.
        std::exception_ptr error = top.promise().error;
        run.stack.pop_back();
        top.destroy();
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("routine stopped by an error: ") + e.what());
            } catch (...) {
                Log::Error("routine stopped by an unknown error");
            }
            run.stopped = true;
            break;
        }
        // The parent (if any) goes on in this same step.
        if (!run.stack.empty()) run.stack.back().promise().wait = Routine::Wait::Start;
    }
    run.running = false;
    t_activeRun = previousActive;
    if (run.stopped) run.DestroyFrames();
    return !run.stack.empty();
}

void RoutineScheduler::ResumeAll() {
    RoutineRun* previous = _stepping;
    // Routines started during this pass already had their first step in Start, so they wait for
    // the next pass.
    const size_t count = _runs.size();
    for (size_t i = 0; i < count && i < _runs.size(); ++i) {
        // An own reference, as the vector may reallocate when a routine starts another.
        std::shared_ptr<RoutineRun> run = _runs[i];
        if (run->stopped || run->stack.empty()) continue;
        _stepping = run.get();
        Step(*run);
    }
    _stepping = previous;
    // Only the outermost pass erases, as a nested one would shift the indices the outer loop is
    // using.
    if (!_stepping) {
        std::erase_if(_runs, [](const std::shared_ptr<RoutineRun>& r) { return r->stopped || r->stack.empty(); });
    }
}

Routine DelayedCall(double seconds, std::function<void()> call, bool realTime) {
    if (realTime) {
        co_await WaitRealSeconds(seconds);
    } else {
        co_await WaitSeconds(seconds);
    }
    if (call) call();
}

}  // namespace engine
