#pragma once
// Finding the showcase scenes' widgets by the names their designers gave them: the first object
// of a name in hierarchy order (each root, then its descendants depth first), inactive objects
// included, in every loaded scene.
#include <cstddef>
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace game {

engine::SceneObject* FindObjectNamed(std::string_view name);

// The first component of type T below (and on) the object called `name`, inactive ones included.
template <class T>
T* FindBelow(std::string_view name) {
    engine::SceneObject* root = FindObjectNamed(name);
    return root ? root->template GetComponentInChildren<T>(true) : nullptr;
}

// The n-th (from 0) component of type T below the object called `name`.
template <class T>
T* FindBelow(std::string_view name, size_t n) {
    engine::SceneObject* root = FindObjectNamed(name);
    if (!root) return nullptr;
    auto all = root->template GetComponentsInChildren<T>(true);
    return n < all.size() ? all[n] : nullptr;
}

}  // namespace game
