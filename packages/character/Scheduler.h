#pragma once
// Delayed calls on the fixed-step timeline.
//
// The scheduler keeps its own clock, advanced by each fixed step, so delays follow scaled game
// time the way physics does: pausing through the time scale holds every pending call. Calls run
// in the fixed step, after the behaviours' fixed-step hooks, ordered by due time and then by the
// order they were scheduled in. A call with no delay runs at the next fixed step; a call scheduled
// from inside a scheduled call never runs in the same step, so a call that reschedules itself
// cannot stall the frame.
#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/World.h"

namespace character {

// A pending call, as returned by Schedule. Empty (0) once cancelled through Cancel(handle).
struct ScheduledEvent {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const ScheduledEvent&) const = default;
};

class Scheduler final : public engine::WorldSystem {
public:
    // Tolerance when comparing due times: fixed steps are floats and add up inexactly.
    static constexpr double TIME_TOLERANCE = 1e-5;

    static Scheduler& Get();

    // Calls `call` once, `delaySeconds` of fixed-step time from now (negative or NaN: no delay).
    // When `owner` is given the call is dropped if the owner has been destroyed by then.
    static ScheduledEvent Schedule(float delaySeconds, std::function<void()> call, const engine::EngineObject* owner = nullptr);
    // The same with arguments, captured by value now (their values at scheduling time are the ones
    // the call sees).
    template <class F, class... A>
    static ScheduledEvent ScheduleWithArgs(float delaySeconds, const engine::EngineObject* owner, F&& call, A&&... args) {
        return Schedule(
            delaySeconds,
            [call = std::forward<F>(call), captured = std::make_tuple(std::decay_t<A>(std::forward<A>(args))...)]() mutable {
                std::apply(call, captured);
            },
            owner);
    }
    // Stops a pending call and empties the handle; a call that already ran or an empty handle is fine.
    static void Cancel(ScheduledEvent& handle);
    static bool IsPending(const ScheduledEvent& handle);

    void OnFixedStep(float step) override;
    void OnWorldReset() override;

private:
    Scheduler() = default;

    struct Entry {
        uint64_t id = 0;
        double due = 0.0;
        std::function<void()> call;
        std::shared_ptr<engine::EngineObject::Life> owner;
        bool hasOwner = false;
    };
    const Entry* Find(uint64_t id) const;

    std::vector<Entry> _entries;
    std::vector<Entry> _running;
    double _now = 0.0;
    uint64_t _nextId = 1;
};

}  // namespace character
