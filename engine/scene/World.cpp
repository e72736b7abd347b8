#include "engine/scene/World.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Far enough ahead to hide a trip to memory behind the hooks in between, near enough that what
// is fetched is still in the cache when its turn comes.
constexpr size_t PREFETCH_AHEAD = 8;
}  // namespace

void ReportHookError(const Component& c, const char* what, const char* message) {
    Log::Error(std::string(what) + " failed: " + message, c.Object().Name());
}

World& World::Get() {
    // Never destroyed. A process that ends without Engine::Shutdown still holds live objects,
    // and freeing them from a static destructor would run component destructors against
    // registries and systems that static destruction has already taken down. The memory goes
    // back with the process; everything that must outlive it (preferences) is written explicitly.
    static World* world = new World();
    return *world;
}

World::World() = default;

void World::Reset() {
    World& w = Get();
    for (WorldSystem* s : std::vector<WorldSystem*>(w._systems)) s->OnWorldReset();
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* o : w._objects)
        if (o && !o->_parent && !o->_destroying) roots.emplace_back(o);
    for (auto& root : roots)
        if (SceneObject* o = root.Get()) w.DestroyNow(*o);
    w._objects.Clear();
    for (auto& list : w._hookLists) list.Clear();
    w._behaviourCount = 0;
    w._pendingFirstFrame.clear();
    w._pendingDestroyObjects.clear();
    w._pendingDestroyComponents.clear();
    w._routines.StopEverything();
    w._fixedAccumulator = 0.0;
    w._activeScene = 1;
    Time::Reset();
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    SceneObject* o = new SceneObject(std::move(name));
    Register(o);
    if (parent) {
        o->_parent = parent;
        parent->_children.push_back(o);
        parent->SubtreeChanged();
    }
    ApplyActivation(*o, parent ? parent->_activeInHierarchy : true);
    return o;
}

SceneObject* World::CreateHeld(std::string name, SceneObject* parent) {
    SceneObject* o = new SceneObject(std::move(name));
    Register(o);
    bool underHeld = false;
    for (SceneObject* p = parent; p; p = p->_parent) underHeld = underHeld || p->_held;
    if (parent) {
        o->_parent = parent;
        parent->_children.push_back(o);
        parent->SubtreeChanged();
    }
    // The topmost object being built is the one held; what is built under it follows it.
    o->_held = !underHeld;
    return o;
}

void World::Release(SceneObject& root) {
    root._held = false;
    RefreshActivation(root);
}

void World::Register(SceneObject* o) {
    o->_scene = _activeScene;
    _objects.Add(o, o->_slot);
}

void World::ForgetFirstFrame(Behaviour* b) {
    if (b->_firstFrameQueued) {
        std::replace(_pendingFirstFrame.begin(), _pendingFirstFrame.end(), b, static_cast<Behaviour*>(nullptr));
        if (_processingFirstFrame)
            std::replace(_processingFirstFrame->begin(), _processingFirstFrame->end(), b, static_cast<Behaviour*>(nullptr));
    }
}

void World::OnAttached(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    ++_behaviourCount;
    // Every behaviour starts in every hook list; the first walk that finds a hook missing drops it.
    for (int h = 0; h < Behaviour::HOOK_COUNT; ++h) _hookLists[h].Add(b, b->_hookSlots[h]);
    SceneObject& o = component.Object();
    if (o._activeInHierarchy) WakeAndEnable(*b);
}

void World::RefreshActivation(SceneObject& object) {
    bool parentActive = true;
    if (object._parent) {
        parentActive = object._parent->_activeInHierarchy;
    }
    for (const SceneObject* r = &object; r; r = r->_parent)
        if (r->_held) parentActive = false;
    ApplyActivation(object, parentActive);
}

void World::ApplyActivation(SceneObject& o, bool parentActive) {
    const bool now = parentActive && o._active && !o._held && !o._destroying;
    if (now == o._activeInHierarchy) return;  // the subtree below follows this node: unchanged
    o._activeInHierarchy = now;
    // Hooks may add components or children, or change activity again: walk by index, re-checking.
    for (size_t i = 0; i < o._components.size(); ++i) {
        if (o._activeInHierarchy != now) break;
        auto* b = dynamic_cast<Behaviour*>(o._components[i].get());
        if (!b || b->IsDestroying()) continue;
        if (now) {
            WakeAndEnable(*b);
        } else {
            if (b->_live) Disable(*b);
            _routines.StopAll(b);
        }
    }
    if (o._activeInHierarchy != now) return;
    std::vector<SceneObject*> children = o._children;
    for (SceneObject* child : children) {
        if (child->_parent == &o) ApplyActivation(*child, o._activeInHierarchy);
    }
}

void World::WakeAndEnable(Behaviour& b) {
    if (!b._woken) {
        b._woken = true;
        Guard(b, "OnWake", [&] { b.OnWake(); });
    }
    if (b._enabled && !b._live && b.Object()._activeInHierarchy && !b.IsDestroying()) Enable(b);
}

void World::Enable(Behaviour& b) {
    b._live = true;
    Guard(b, "OnEnabled", [&] { b.OnEnabled(); });
    if (!b._firstFrameQueued && !b._firstFrameDone && b._live) {
        b._firstFrameQueued = true;
        _pendingFirstFrame.push_back(&b);
    }
}

void World::Disable(Behaviour& b) {
    b._live = false;
    Guard(b, "OnDisabled", [&] { b.OnDisabled(); });
}

void World::OnBehaviourEnabledChanged(Behaviour& b) {
    if (!b.Object()._activeInHierarchy || b.IsDestroying()) return;
    if (b._enabled && !b._live) {
        WakeAndEnable(b);
    } else if (!b._enabled && b._live) {
        Disable(b);
    }
}

void World::Destroy(SceneObject* object) {
    if (!object || object->_destroying) return;
    _pendingDestroyObjects.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroying) return;
    _pendingDestroyComponents.emplace_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
    if (object && !object->_destroying) DestroyNow(*object);
}

void World::KeepAcrossLoads(SceneObject* object) {
    if (!object) return;
    object->Root()._kept = true;
}

// Both steps of taking a behaviour down, shared by destroying an object (every behaviour of
// it is retired before any is finished) and destroying one component.
void World::Retire(Behaviour& b) {
    if (b._live) Disable(b);
    _routines.StopAll(&b);
}

void World::Finish(Component& c) {
    c._destroying = true;
    c.Object().ComponentsChanged();  // GetComponent passes over it from now on
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->_woken) Guard(*b, "OnDestroyed", [&] { b->OnDestroyed(); });
        _routines.StopAll(b);  // OnDestroyed may have started one
        for (int h = 0; h < Behaviour::HOOK_COUNT; ++h) _hookLists[h].Remove(b, b->_hookSlots[h]);
        --_behaviourCount;
        ForgetFirstFrame(b);
    }
    c.ReleaseLifeToken();
}

void World::DestroyNow(SceneObject& o) {
    if (o._destroying) return;
    o._destroying = true;
    // Children first, last child first.
    while (!o._children.empty() && !o._children.back()->_destroying) DestroyNow(*o._children.back());
    for (auto& c : o._components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) Retire(*b);
    for (auto& c : o._components) Finish(*c);
    o._activeInHierarchy = false;
    o.DetachFromParent();
    _objects.Remove(&o, o._slot);
    o.ReleaseLifeToken();
    delete &o;
}

void World::DestroyComponentNow(Component& c) {
    if (c._destroying) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) Retire(*b);
    Finish(c);
    c.Object().RemoveComponentNow(&c);
}

void World::RunDeferredDestruction() {
    // Destroying may request more destruction (OnDestroyed hooks): drain until quiet.
    while (!_pendingDestroyComponents.empty() || !_pendingDestroyObjects.empty()) {
        auto components = std::move(_pendingDestroyComponents);
        _pendingDestroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        auto objects = std::move(_pendingDestroyObjects);
        _pendingDestroyObjects.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
    }
}

void World::Compact(bool always) {
    // A walk holds indices into the lists: they keep their slots until it is over.
    if (_walking > 0) return;
    _objects.Compact([](SceneObject& o) -> size_t& { return o._slot; }, always);
    for (int h = 0; h < Behaviour::HOOK_COUNT; ++h)
        _hookLists[h].Compact([h](Behaviour& b) -> size_t& { return b._hookSlots[h]; }, always);
}

void World::UnloadSceneObjects() {
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* o : _objects)
        if (o && !o->_parent && !o->_kept && !o->_destroying) roots.emplace_back(o);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (SceneObject* o = it->Get()) DestroyNow(*o);
    Compact(true);
}

SceneObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* o : _objects) {
        if (!o || o->_parent || o->_destroying || o->_held || o->_name != rootName) continue;
        if (rest.empty()) return o;
        if (SceneObject* found = o->Find(rest)) return found;
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (SceneObject* o : _objects)
        if (o && !o->_destroying && o->_activeInHierarchy && o->_tag == tag) return o;
    return nullptr;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots;
    for (SceneObject* o : _objects)
        if (o && !o->_parent && !o->_destroying && !o->_held) roots.push_back(o);
    return roots;
}

size_t World::ObjectCount() const {
    size_t n = 0;
    for (SceneObject* o : _objects) n += (o && !o->_destroying) ? 1 : 0;
    return n;
}

size_t World::BehaviourCount() const { return _behaviourCount; }

void World::SetFrameHookPaused(Behaviour& b, bool paused) {
    _hookLists[Behaviour::FRAME_HOOK].SetPaused(&b, b._hookSlots[Behaviour::FRAME_HOOK], paused);
}

void World::AddSystem(WorldSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) { std::erase(_systems, system); }

template <class Call>
void World::RunHook(int hook, const char* what, Call call) {
    CreationOrderList<Behaviour>& list = _hookLists[hook];
    const unsigned absent = 1u << hook;
    ++_walking;
    // Behaviours created meanwhile join at the end: they start with the next walk.
    const size_t count = list.Size();
    for (size_t i = 0; i < count; ++i) {
        // Thousands of behaviours lie all over the heap: ask for the ones a few steps ahead
        // while this one runs, so the walk does not wait on memory at each of them.
        if (i + PREFETCH_AHEAD < count && !list.Paused(i + PREFETCH_AHEAD))
            if (const Behaviour* ahead = list[i + PREFETCH_AHEAD]) __builtin_prefetch(ahead);
        if (list.Paused(i)) continue;
        Behaviour* b = list[i];
        if (!b || !b->_live || !b->_firstFrameDone) continue;
        Guard(*b, what, [&] { call(*b); });
        // Only Behaviour's empty hook sets the bit: the class has none. A behaviour destroyed at
        // once by its own hook has left its slot already and is not touched again.
        if (list[i] == b && (b->_absentHooks & absent)) list.Remove(b, i);
    }
    --_walking;
}

void World::RunFixedStep(float step) {
    Time::SetInFixedStep(true);
    RunHook(Behaviour::FIXED_STEP_HOOK, "OnFixedStep", [](Behaviour& b) { b.OnFixedStep(); });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFixedStep(step);
    Time::SetInFixedStep(false);
}

void World::Tick(double realSeconds) {
    Time::BeginFrame(realSeconds);

    // 2. Fixed steps on scaled time. At most as many as the maximum frame time allows.
    const float step = Time::FixedDeltaTime();
    _fixedAccumulator += Time::DeltaTime();
    int budget = static_cast<int>(Time::MaximumDeltaTime() / step) + 1;
    while (_fixedAccumulator >= step && budget-- > 0) {
        _fixedAccumulator -= step;
        RunFixedStep(step);
    }
    if (budget <= 0) _fixedAccumulator = 0.0;

    // 3. First-frame hooks of behaviours that became live since the last update phase.
    if (!_pendingFirstFrame.empty()) {
        std::vector<Behaviour*> pending;
        pending.swap(_pendingFirstFrame);
        _processingFirstFrame = &pending;  // destruction clears entries here too
        for (size_t i = 0; i < pending.size(); ++i) {
            Behaviour* b = pending[i];
            if (!b) continue;
            b->_firstFrameQueued = false;
            if (!b->_live) continue;  // queued again when it next becomes live
            b->_firstFrameDone = true;
            Guard(*b, "OnFirstFrame", [&] { b->OnFirstFrame(); });
        }
        _processingFirstFrame = nullptr;
        if (_pendingFirstFrame.empty()) {
            pending.clear();
            _pendingFirstFrame.swap(pending);  // keep the capacity
        }
    }

    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrame();

    // 4. Frame hooks, in creation order; behaviours created meanwhile start next frame.
    RunHook(Behaviour::FRAME_HOOK, "OnFrame", [](Behaviour& b) { b.OnFrame(); });

    // 5. Routines.
    _routines.ResumeAll();

    // 6. Late-frame hooks.
    RunHook(Behaviour::LATE_FRAME_HOOK, "OnLateFrame", [](Behaviour& b) { b.OnLateFrame(); });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnLateFrame();

    // 7. Deferred destruction.
    RunDeferredDestruction();
    Compact();

    // 8. End of frame: the scene switch, among others.
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnEndFrame();
    RunDeferredDestruction();
    Compact();
}

}  // namespace engine
