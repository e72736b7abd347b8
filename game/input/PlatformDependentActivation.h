#pragma once
// Keeps or removes an object by the platform the game runs on, once, when it wakes: with Include
// the object stays only on the listed platforms (an empty list removes it everywhere), with
// Exclude it goes on the listed ones (an empty list keeps it everywhere).
//
// The object is its own unless _target names another. A container that takes stock of its
// children when it wakes (a tab bar, a button group) only misses a child that is already gone by
// then; so a platform-dependent child of such a container carries no activation itself: one on an
// object that wakes earlier (the screen's root, say) targets it.
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/input/Platform.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace engine

namespace game {

class PlatformDependentActivation : public engine::Behaviour {
public:
    enum class Operation { Include = 0, Exclude = 1 };

    static void Reflect(engine::TypeBuilder<PlatformDependentActivation>& t);

    void Activate();
    void DeActivate();

protected:
    void OnWake() override;

private:
    engine::SceneObject& Target();

    Operation _operation = Operation::Include;
    std::vector<engine::RuntimePlatform> _runtimePlatform;
    engine::Ref<engine::SceneObject> _target;
};

}  // namespace game
