#pragma once
// A scene object: name, tag, active flag, parent and ordered children, a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Behaviour;

class SceneObject final : public EngineObject {
public:
    // Creates an active object (as a root, or under `parent`) in the active scene.
    static SceneObject* Create(std::string name = "Object", SceneObject* parent = nullptr);

    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _active; }
    // Its own flag and every ancestor's.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    SceneObject* Parent() const { return _parent; }
    SceneObject& Root();
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    const std::vector<SceneObject*>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    bool IsDescendantOf(const SceneObject& other) const;
    // Finds a descendant by a relative path of names ("Canvas/Panel/Button"), inactive included.
    SceneObject* Find(std::string_view path) const;
    // "Parent/Child" names from the root, for messages.
    std::string Path() const;

    // Scene membership: objects live in the scene that was active when they were created, unless
    // kept across scene loads (roots only: keeping an object keeps its root).
    int SceneHandle() const;
    bool IsKeptAcrossLoads() const;

    bool IsDestroying() const { return _destroying; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object and its descendants, depth first, pre-order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (SceneObject* child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Change whenever what GetComponent (or GetComponentInChildren, inactive objects included)
    // can find here changes: a component added, going or gone, on this object or, for the
    // subtree's, on any object below it, and objects coming into or leaving the subtree. Never
    // the same for two objects: a cached lookup is good while its version holds.
    uint64_t ComponentsVersion() const { return _componentsVersion; }
    uint64_t SubtreeVersion() const { return _subtreeVersion; }

private:
    friend class World;
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RemoveComponentNow(Component* component);
    void DetachFromParent();
    void ComponentsChanged();
    void SubtreeChanged();

    std::string _name;
    std::string _tag = "Untagged";
    bool _active = true;
    bool _activeInHierarchy = false;
    bool _held = false;        // being built by the content loader: not yet active
    bool _destroying = false;
    bool _kept = false;        // root kept across scene loads
    int _scene = 0;
    size_t _slot = 0;          // index in the world's object list
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform;
    uint64_t _componentsVersion = ++_lastVersion;
    uint64_t _subtreeVersion = ++_lastVersion;
    static inline uint64_t _lastVersion = 0;
};

}  // namespace engine
