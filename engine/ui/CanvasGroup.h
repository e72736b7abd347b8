#pragma once
// Fades and locks a whole subtree of a UI at once. Groups nest: alphas multiply, and one group that
// is not interactable (or does not block the pointer) is enough for everything below it.
// A disabled group has no effect.
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class CanvasGroup : public Behaviour {
public:
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;  // false: widgets below are not hit by the pointer, which goes through

    // The product of the alphas of the enabled groups on `object` and its ancestors.
    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsPointer(const SceneObject& object);
};

}  // namespace engine
