#pragma once
// Where a weapon's shots and effects come from, for the perspective the weapon is held in. The
// game derives from it to add attachment points of its own (a second muzzle, lights); the weapon
// finds it on its own object or below.
#include <vector>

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
    // Where a weapon with two barrels shows its second flash and draws its second beams.
    engine::Ref<engine::SceneObject> secondMuzzleFlashLocation;
    // Lights that a weapon with lights turns towards what it hits while it fires.
    std::vector<engine::Ref<engine::SceneObject>> lights;

    // Each falls back to the transform of the object carrying the properties (the second muzzle
    // to the first).
    engine::Transform& FirePointLocation() const;
    engine::Transform& MuzzleFlashLocation() const;
    engine::Transform& SecondMuzzleFlashLocation() const;
    const std::vector<engine::Ref<engine::SceneObject>>& Lights() const { return lights; }
    void SetFirePointLocation(engine::SceneObject* location) { firePointLocation.Reset(location); }
    void SetMuzzleFlashLocation(engine::SceneObject* location) { muzzleFlashLocation.Reset(location); }
    void SetSecondMuzzleFlashLocation(engine::SceneObject* location) { secondMuzzleFlashLocation.Reset(location); }
    void SetLights(std::vector<engine::Ref<engine::SceneObject>> objects) { lights = std::move(objects); }
};

}  // namespace character
