/*
 * Holds delayed calls in an unordered list and runs them from the fixed step. Each step advances
 * the clock, moves the due entries into a separate batch, sorts that batch and runs it. The split
 * lets a running call schedule or cancel others without disturbing the loop.
 */
#include "packages/character/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace character {

Scheduler& Scheduler::Get() {
    static Scheduler* scheduler = [] {
        auto* s = new Scheduler();
        engine::World::Get().AddSystem(s);
        return s;
    }();
    return *scheduler;
}

ScheduledEvent Scheduler::Schedule(float delaySeconds, std::function<void()> call, const engine::EngineObject* owner) {
    Scheduler& s = Get();
    if (!call) return {};
    // An infinite delay fails the finite test too and becomes 0.
    const double delay = std::isfinite(delaySeconds) && delaySeconds > 0.0f ? delaySeconds : 0.0;
    Entry e;
    e.id = s._nextId++;
    e.due = s._now + delay;
    e.call = std::move(call);
    if (owner) {
        e.owner = owner->LifeToken();
        e.hasOwner = true;
    }
    s._entries.push_back(std::move(e));
    return ScheduledEvent{s._entries.back().id};
}

void Scheduler::Cancel(ScheduledEvent& handle) {
    if (!handle) return;
    Scheduler& s = Get();
    std::erase_if(s._entries, [&](const Entry& e) { return e.id == handle.id; });
    // Entries of the running batch are only emptied, since erasing them would shift the elements
    // OnFixedStep is stepping through.
    for (Entry& e : s._running)
        if (e.id == handle.id) e.call = nullptr;
    handle = {};
}

// The pointer holds only until _entries next changes.
const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
    for (const Entry& e : _entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Calls in the running batch have left _entries, so they no longer count as pending.
bool Scheduler::IsPending(const ScheduledEvent& handle) { return handle && Get().Find(handle.id) != nullptr; }

void Scheduler::OnFixedStep(float step) {
    _now += step;
    if (_entries.empty() || !_running.empty()) return;
    // Take out what is due now; anything scheduled while these run waits for a later step.
    auto firstDue = std::stable_partition(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.due > _now + TIME_TOLERANCE; });
    // A call due at 0.1 is taken once the clock reaches about 0.09999.
    if (firstDue == _entries.end()) return;
    _running.assign(std::make_move_iterator(firstDue), std::make_move_iterator(_entries.end()));
    _entries.erase(firstDue, _entries.end());
    std::sort(_running.begin(), _running.end(), [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });

    for (size_t i = 0; i < _running.size(); ++i) {
        Entry& e = _running[i];
        if (!e.call) continue;  // cancelled by an earlier call of this step
        if (e.hasOwner && (!e.owner || !e.owner->target)) continue;
        // Taken out first: the call may cancel its own handle.
        std::function<void()> call = std::move(e.call);
        // A moved-from function has an unspecified state, so it is emptied explicitly.
        e.call = nullptr;
        try {
            call();
        } catch (const std::exception& ex) {
            engine::Log::Error(std::string("scheduled call failed: ") + ex.what(), "Scheduler");
        } catch (...) {
            engine::Log::Error("scheduled call failed", "Scheduler");
        }
    }
    _running.clear();
}

// Ids keep counting, so a handle from before the reset cannot match a later call. Clearing the
// batch from inside a call also ends the loop in OnFixedStep, which reads the size again each
// round.
void Scheduler::OnWorldReset() {
    _entries.clear();
    _running.clear();
    _now = 0.0;
}

}  // namespace character
