#pragma once
// The enabled and active instances of one render component type, in creation order.
//
// The renderer walks these every frame, so they are kept up to date from the components'
// enable/disable hooks instead of searching the world. Ordering by instance id keeps the
// order of creation even when objects are switched on and off.
//
// Main thread only. Content loading makes throw-away copies of components on loading threads
// to check their fields; those are never attached, so destructors only touch the list for
// attached components.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
public:
    static const std::vector<T*>& Items() { return Storage(); }

    static void Add(T* item) {
        auto& items = Storage();
        auto it = std::lower_bound(items.begin(), items.end(), item,
                                   [](const T* a, const T* b) { return a->InstanceId() < b->InstanceId(); });
        if (it != items.end() && *it == item) return;
        items.insert(it, item);
    }

    static void Remove(T* item) {
        // Sorted by id: unloading a level of thousands of renderers must not search for each.
        auto& items = Storage();
        auto it = std::lower_bound(items.begin(), items.end(), item,
                                   [](const T* a, const T* b) { return a->InstanceId() < b->InstanceId(); });
        if (it != items.end() && *it == item) items.erase(it);
    }

private:
    static std::vector<T*>& Storage() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
