#pragma once
// Routines: timed sequences written as C++20 coroutines and stepped once per frame by the world.
//
//   engine::Routine Fade(float seconds) {
//       for (float t = 0; t < seconds; t += engine::Time::DeltaTime()) { ...; co_await engine::NextFrame(); }
//       co_await engine::WaitSeconds(0.5f);
//       co_await OtherRoutine();            // runs nested, this one goes on when it ends
//   }
//   StartRoutine(Fade(2.0f));
//
// Starting a routine runs it at once up to its first suspension. A suspended routine is never
// resumed in the frame it suspended in. Routines are owned by a behaviour and stop when the
// behaviour's object is deactivated or destroyed, or when stopped by handle.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/EngineObject.h"

namespace engine {

class Behaviour;
struct RoutineRun;

class Routine {
public:
    enum class Wait { Start, NextFrame, ScaledSeconds, RealSeconds, Until, Child };

    struct promise_type {
        Wait wait = Wait::Start;
        double until = 0.0;
        long long suspendFrame = -1;
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine from another runs it nested: it starts at once, and the awaiting routine
    // goes on (in the same frame) when it ends.
    bool await_ready() const noexcept { return !_handle; }
    bool await_suspend(Handle parent);
    void await_resume() {}

private:
    Handle _handle;
};

// Suspends until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Suspends for seconds of scaled game time.
struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Suspends for seconds of real time (keeps running while the game is paused).
struct WaitRealSeconds {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Suspends until the condition holds (checked once per frame, from the next frame on).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : _run(std::move(run)) {}
    std::weak_ptr<RoutineRun> _run;
};

struct RoutineRun {
    const Behaviour* ownerKey = nullptr;
    std::vector<Routine::Handle> stack;  // innermost routine last
    bool stopped = false;
    bool running = false;
    ~RoutineRun();
    void DestroyFrames();
};

// Steps every running routine; owned by the world.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(const Behaviour* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour* owner);
    void StopEverything();
    // Resumes every routine whose wait is over.
    void ResumeAll();
    size_t RunningCount() const;

private:
    // Resumes the run's innermost routine and unwinds finished ones; returns false when it ended.
    bool Step(RoutineRun& run);
    std::vector<std::shared_ptr<RoutineRun>> _runs;
    RoutineRun* _stepping = nullptr;
};

// "Call this later": a routine that waits and calls.
Routine DelayedCall(double seconds, std::function<void()> call, bool realTime = false);

}  // namespace engine
