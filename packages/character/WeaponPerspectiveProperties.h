#pragma once
// Where a weapon's shots and effects come from, for the perspective the weapon is held in. The
// game derives from it to add attachment points of its own (a second muzzle, lights); the weapon
// finds it on its own object or below.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class WeaponPerspectiveProperties : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<WeaponPerspectiveProperties>& t);

    engine::Ref<engine::SceneObject> firePointLocation;
    engine::Ref<engine::SceneObject> muzzleFlashLocation;

    // Each falls back to the transform of the object carrying the properties.
    engine::Transform& FirePointLocation() const;
    engine::Transform& MuzzleFlashLocation() const;
    void SetFirePointLocation(engine::SceneObject* location) { firePointLocation.Reset(location); }
    void SetMuzzleFlashLocation(engine::SceneObject* location) { muzzleFlashLocation.Reset(location); }
};

}  // namespace character
