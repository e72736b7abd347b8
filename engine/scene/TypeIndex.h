#pragma once
// The woken behaviours of one type, for code that looks for them every frame and would
// otherwise search every object in the world (FindObjectsOfType casts each component of each
// one). A type joins by calling Add from its OnWake and Remove from its OnDestroyed: woken and
// not yet destroyed is exactly the set FindObjectsOfType<T> draws from, and ForEachActive
// answers as it would, in the same order (objects in creation order, then components in theirs).
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

template <class T>
class TypeIndex {
public:
    static void Add(T* item) {
        auto& items = Storage();
        const auto it = std::lower_bound(items.begin(), items.end(), item, Before);
        if (it == items.end() || *it != item) items.insert(it, item);
    }
    static void Remove(const T* item) {
        auto& items = Storage();
        const auto it = std::lower_bound(items.begin(), items.end(), item, Before);
        if (it != items.end() && *it == item) items.erase(it);
    }
    // What FindObjectsOfType<T>() would find.
    template <class F>
    static void ForEachActive(F&& f) {
        for (T* item : Storage())
            if (Found(*item)) f(item);
    }
    // What FindObjectOfType<T>() would find.
    static T* FirstActive() {
        for (T* item : Storage())
            if (Found(*item)) return item;
        return nullptr;
    }

private:
    static bool Found(const T& item) {
        const SceneObject& o = item.Object();
        return o.ActiveInHierarchy() && !o.IsDestroying() && !item.IsDestroying();
    }
    static bool Before(const T* a, const T* b) {
        const uint64_t ao = a->Object().InstanceId(), bo = b->Object().InstanceId();
        return ao != bo ? ao < bo : a->InstanceId() < b->InstanceId();
    }
    static std::vector<T*>& Storage() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
