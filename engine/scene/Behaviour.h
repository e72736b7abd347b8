#pragma once
// A behaviour: a component with an enabled flag and lifecycle hooks, all optional.
//
// Lifecycle (see World for the frame order):
//  - OnWake: once, the first time the object is active in the hierarchy, inside the call that
//    created or activated it (whether or not the behaviour is enabled).
//  - OnEnabled: right after wake when enabled, and again each time it becomes enabled and active.
//  - OnFirstFrame: once, before the first OnFrame, at the start of the next update phase after
//    it first became enabled and active.
//  - OnFrame / OnLateFrame: every frame while enabled and active.
//  - OnFixedStep: every fixed step while enabled and active.
//  - OnDisabled: when it stops being enabled or active (also before destruction).
//  - OnDestroyed: once, at the end of the frame in which it (or its object) was destroyed,
//    only if it had woken.
// Routines started by a behaviour stop when its object is deactivated or destroyed.
//
// The world visits a behaviour's OnFrame, OnLateFrame and OnFixedStep only if its class
// overrides them: the empty bodies here tell the world, the first time they run, that this
// behaviour has no such hook, and it is left out of that hook's walk from then on. A scene of
// thousands of behaviours pays only for the hooks they have. The empty bodies are private so that
// an override cannot call them (it would be taken for having none).
#include <functional>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Collider;
struct PointerEvent;
struct NavigationEvent;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    // Calls `call` after `seconds` of scaled (or real) time; a routine of this behaviour.
    RoutineHandle CallLater(double seconds, std::function<void()> call, bool realTime = false);

    // Widget hooks, raised by the UI module.
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    virtual void OnSubmit() {}
    virtual void OnCancel() {}
    virtual void OnNavigate(const NavigationEvent&) {}

    // Physics hooks, raised by trigger volumes after each fixed step.
    virtual void OnBodyEnter(Collider&) {}
    virtual void OnBodyExit(Collider&) {}

protected:
    // For a behaviour whose OnFrame often has nothing to do for a while (a flash that has faded,
    // a model that an animator poses): while paused, the frame walk passes it by without reading
    // it, which a crowd of thousands of idle ones notices. Resuming keeps its place in creation
    // order: it is visited this frame if the walk has not passed it yet. Pausing is no more than
    // that: enabled, live and the other hooks are untouched, and resuming a behaviour that is
    // not paused does nothing.
    void PauseFrameHook();
    void ResumeFrameHook();

    virtual void OnWake() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class World;
    friend class SceneObject;

    // The hooks the world walks every frame, in the order of HOOK_COUNT's indices.
    static constexpr int FIXED_STEP_HOOK = 0, FRAME_HOOK = 1, LATE_FRAME_HOOK = 2, HOOK_COUNT = 3;
    virtual void OnFixedStep() { _absentHooks |= 1u << FIXED_STEP_HOOK; }
    virtual void OnFrame() { _absentHooks |= 1u << FRAME_HOOK; }
    virtual void OnLateFrame() { _absentHooks |= 1u << LATE_FRAME_HOOK; }

    bool _enabled = true;
    bool _woken = false;
    bool _live = false;            // OnEnabled has run and OnDisabled has not
    bool _firstFrameQueued = false;
    bool _firstFrameDone = false;
    unsigned char _absentHooks = 0;      // bits by hook index: the class does not override it
    size_t _hookSlots[HOOK_COUNT] = {};  // index in each of the world's hook lists
};

// Asked by thousands of behaviours a frame: inline, so the question costs the flags it reads.
inline bool Behaviour::IsActiveAndEnabled() const { return _enabled && IsAttached() && Object().ActiveInHierarchy() && !IsDestroying(); }

}  // namespace engine
