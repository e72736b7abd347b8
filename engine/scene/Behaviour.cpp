/*
 * Passes a behaviour's requests on to World, which keeps the frame walks and runs the routines.
 * The behaviour itself holds just its flag.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again tells the world nothing, and before attachment only the flag
    // changes.
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (IsAttached()) World::Get().OnBehaviourEnabledChanged(*this);
}

void Behaviour::PauseFrameHook() {
    if (IsAttached()) World::Get().SetFrameHookPaused(*this, true);
}

void Behaviour::ResumeFrameHook() {
    if (IsAttached()) World::Get().SetFrameHookPaused(*this, false);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!Object().ActiveInHierarchy()) {
        Log::Warning("a routine cannot start on an inactive object", Object().Name());
        // The caller gets a default handle, as it also does from CallLater, which starts its
        // routine through here.
        return {};
    }
    return World::Get().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { World::Get().Routines().Stop(handle); }

RoutineHandle Behaviour::CallLater(double seconds, std::function<void()> call, bool realTime) {
    return StartRoutine(DelayedCall(seconds, std::move(call), realTime));
}

}  // namespace engine
