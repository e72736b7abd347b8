#pragma once
// The world: every live scene object and behaviour, and the frame loop that drives them.
//
// Frame order (Tick):
//  1. (the runner polls input before calling Tick)
//  2. fixed steps of Time::FixedDeltaTime() scaled seconds: behaviours' OnFixedStep, then the
//     systems' fixed step (physics, trigger enter/exit, the fixed-step scheduler)
//  3. pending first-frame hooks
//  4. frame hooks of every enabled behaviour on an active object, in creation order
//  5. routines resume
//  6. late-frame hooks
//  7. deferred destruction (children first)
//  8. systems' end of frame: a requested scene switch happens here
// Rendering, when there is a window, happens after Tick.
//
// Each of the walks of steps 2, 4 and 6 goes over its own list of the behaviours whose class has
// that hook (see Behaviour.h), in creation order. A behaviour created during a walk joins the
// lists at their end and is first visited in the next walk; one disabled or destroyed during a
// walk is skipped from then on; one enabled during a walk is visited if the walk has not passed
// it yet. A behaviour may pause its frame hook while it has nothing to do (Behaviour.h): the
// frame walk passes over it, and resuming works like enabling.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CreationOrderList.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void ReportHookError(const Component& c, const char* what, const char* message);

// An engine service stepped by the world at fixed points of the frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFixedStep(float /*step*/) {}
    virtual void OnFrame() {}       // after first-frame hooks, before behaviours' frame hooks
    virtual void OnLateFrame() {}   // after behaviours' late-frame hooks
    virtual void OnEndFrame() {}    // after deferred destruction
    virtual void OnWorldReset() {}  // every object is about to go
};

class World {
public:
    static World& Get();
    // Destroys every object immediately and restores time, routines and scene state: a fresh start.
    static void Reset();

    void Tick(double realSeconds);

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Built by the content loader: stays inactive (no hooks) until Release(root).
    SceneObject* CreateHeld(std::string name, SceneObject* parent = nullptr);
    void Release(SceneObject& root);

    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(SceneObject* object);
    void KeepAcrossLoads(SceneObject* object);

    // Destroys, at once, every root of scenes other than the kept ones (the scene switch).
    void UnloadSceneObjects();
    void SetActiveSceneHandle(int handle) { _activeScene = handle; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (SceneObject* o : _objects) {
            if (!o || o->_destroying || o->_held) continue;
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* o : _objects) {
            if (!o || o->_destroying || o->_held) continue;
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            o->GetComponents(out);
        }
        return out;
    }
    // "Root/Child/Grandchild" from a root of any loaded scene; inactive objects included.
    SceneObject* FindByPath(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> Roots() const;
    size_t ObjectCount() const;
    size_t BehaviourCount() const;

    RoutineScheduler& Routines() { return _routines; }

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // Runs `hook` on `b`, logging (not propagating) an exception, as every engine callback does.
    template <class F>
    static void Guard(const Component& c, const char* what, F&& hook);

    // Called by SceneObject and Behaviour.
    void OnAttached(Component& component);
    void RefreshActivation(SceneObject& object);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void SetFrameHookPaused(Behaviour& b, bool paused);

private:
    World();
    ~World() = delete;  // lives as long as the process (see Get)
    friend class SceneObject;

    void Register(SceneObject* object);
    void ApplyActivation(SceneObject& object, bool parentActive);
    void WakeAndEnable(Behaviour& b);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    // Disabled and its routines stopped: the first step of going away.
    void Retire(Behaviour& b);
    // Marked destroying, OnDestroyed (if it woke), out of the frame lists, handles empty.
    void Finish(Component& c);
    void RunDeferredDestruction();
    // Squeezes empty slots out of the lists (see CreationOrderList); never during a walk.
    void Compact(bool always = false);
    template <class Call>
    void RunHook(int hook, const char* what, Call call);
    void RunFixedStep(float step);
    void ForgetFirstFrame(Behaviour* b);

    CreationOrderList<SceneObject> _objects;
    // Per hook (Behaviour::FIXED_STEP_HOOK ...): the behaviours that may have it.
    CreationOrderList<Behaviour> _hookLists[Behaviour::HOOK_COUNT];
    size_t _behaviourCount = 0;
    int _walking = 0;  // hook walks under way (a hook may start another frame step)
    std::vector<Behaviour*> _pendingFirstFrame;
    std::vector<Behaviour*>* _processingFirstFrame = nullptr;
    std::vector<Ref<SceneObject>> _pendingDestroyObjects;
    std::vector<Ref<Component>> _pendingDestroyComponents;
    std::vector<WorldSystem*> _systems;
    RoutineScheduler _routines;
    double _fixedAccumulator = 0.0;
    int _activeScene = 1;
};

template <class F>
void World::Guard(const Component& c, const char* what, F&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        ReportHookError(c, what, e.what());
    } catch (...) {
        ReportHookError(c, what, "unknown error");
    }
}

// Shorthands used throughout game code.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}
inline void Destroy(SceneObject* object) { World::Get().Destroy(object); }
inline void Destroy(Component* component) { World::Get().Destroy(component); }
inline void KeepAcrossLoads(SceneObject* object) { World::Get().KeepAcrossLoads(object); }

}  // namespace engine
