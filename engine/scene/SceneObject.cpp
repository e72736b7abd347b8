/*
 * Keeps the tree of scene objects, their component lists and the version numbers that cached
 * lookups compare. Parents and children point at each other with plain pointers, while each object
 * owns its components. Changes to the tree or to components renew the versions up the parent
 * chain, and changes to activation or parent end in World's RefreshActivation.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

SceneObject::SceneObject(std::string name) : _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return *o;
}

void SceneObject::SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    World::Get().RefreshActivation(*this);
}

void SceneObject::ComponentsChanged() {
    // One counter serves all objects, so a number is never handed out twice.
    _componentsVersion = ++_lastVersion;
    SubtreeChanged();
}

void SceneObject::SubtreeChanged() {
    // Every ancestor gets a new number of its own, since its subtree holds this object too.
    for (SceneObject* o = this; o; o = o->_parent) o->_subtreeVersion = ++_lastVersion;
}

void SceneObject::DetachFromParent() {
    if (_parent) {
        // Done while the link still exists, so that the old ancestors' cached lookups expire.
        _parent->SubtreeChanged();
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsDescendantOf(*this)) return;  // would make a cycle
    // The world pose and the scene are read through the old parents, so this must come before the
    // detaching.
    Vector3 position = _transform.Position();
    Quaternion rotation = _transform.Rotation();
    Vector3 scale = _transform.LossyScale();
    int scene = SceneHandle();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        parent->SubtreeChanged();
        // The kept flag counts on roots only, so it is dropped when the object gets a parent.
        _kept = false;
    } else {
        // As a root the object answers for its own scene, so it takes over the one its old root
        // had.
        _scene = scene;
    }
    if (keepWorldPose) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        Vector3 parentScale = parent ? parent->_transform.LossyScale() : Vector3(1, 1, 1);
        // World scale 6 under a parent of scale 2 becomes local scale 3; under a parent scale of 0
        // it stays 6.
        auto safe = [](float n, float d) { return d == 0.0f ? n : n / d; };
        _transform.SetLocalScale(Vector3(safe(scale.x, parentScale.x), safe(scale.y, parentScale.y), safe(scale.z, parentScale.z)));
    }
    World::Get().RefreshActivation(*this);
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = _parent; o; o = o->_parent)
        if (o == &other) return true;
    return false;
}

// An empty path gives this object, and empty or "." parts are skipped. From Panel, "../Button"
// goes up to the parent and then to its child Button. A missing part ends the search with nullptr.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        const SceneObject* next = nullptr;
        if (name == "..") {
            next = current->_parent;
        } else {
            for (SceneObject* child : current->_children) {
                // Among children of the same name the first one not being destroyed wins.
                if (!child->_destroying && child->_name == name) {
                    next = child;
                    break;
                }
            }
        }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    if (!_parent) return _name;
    return _parent->Path() + "/" + _name;
}

int SceneObject::SceneHandle() const {
    const SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    // Only the root's value is read; the one stored in a child may be out of date.
    return o->_scene;
}

bool SceneObject::IsKeptAcrossLoads() const {
    const SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o->_kept;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // The reference stays good after the move below, which hands over the pointer and leaves the
    // component where it is.
    Component& c = *component;
    c._object = this;
    _components.push_back(std::move(component));
    ComponentsChanged();
    // Told last, when the component already knows its object and can be found on it.
    World::Get().OnAttached(c);
}

void SceneObject::RemoveComponentNow(Component* component) {
    auto it = std::find_if(_components.begin(), _components.end(), [&](const auto& c) { return c.get() == component; });
    // Erasing the owning pointer destroys the component, so the caller's pointer is dead
    // afterwards.
    if (it != _components.end()) _components.erase(it);
    ComponentsChanged();
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return _object->GetTransform(); }

const std::string& Component::Name() const { return _object->Name(); }

}  // namespace engine
