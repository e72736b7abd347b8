#pragma once
// A GetComponent<T> answer kept between frames: the first T on an object (nullptr for none),
// looked up again only when the object's components have changed since. For behaviours that
// need a sibling component every frame and would otherwise search the object each time; a
// sibling that is added later, or goes, is noticed at the next Get.
#include <cstdint>

#include "engine/scene/SceneObject.h"

namespace engine {

template <class T>
class CachedComponent {
public:
    T* Get(const SceneObject& object) const {
        if (_version != object.ComponentsVersion()) {
            _found = object.GetComponent<T>();
            _version = object.ComponentsVersion();
        }
        return _found;
    }

private:
    mutable T* _found = nullptr;
    mutable uint64_t _version = 0;  // no object's version: the first Get looks
};

}  // namespace engine
