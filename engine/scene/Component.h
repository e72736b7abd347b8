#pragma once
// A component: a piece of state or behaviour attached to one scene object.
#include <string>

#include "engine/core/EngineObject.h"

namespace engine {

class SceneObject;
class Transform;
struct TypeInfo;

class Component : public EngineObject {
public:
    ~Component() override;

    SceneObject& Object() const { return *_object; }
    bool IsAttached() const { return _object != nullptr; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // The reflection entry of the component's type, when the type is registered.
    const TypeInfo* Type() const;

    // Destruction happens at the end of the frame (see World::Destroy).
    bool IsDestroying() const { return _destroying; }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* _object = nullptr;
    mutable const TypeInfo* _type = nullptr;
    bool _destroying = false;
};

}  // namespace engine
