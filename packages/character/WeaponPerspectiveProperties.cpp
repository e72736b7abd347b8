/*
 * Resolves a weapon's attachment points through a chain of fallbacks: second muzzle, first muzzle,
 * fire point, then this component's own transform. The references are read on each call, so a
 * changed fire point also moves the muzzles that fall back to it.
 */
#include "packages/character/WeaponPerspectiveProperties.h"

#include "engine/content/Reflection.h"

namespace character {

void WeaponPerspectiveProperties::Reflect(engine::TypeBuilder<WeaponPerspectiveProperties>& t) {
    t.Field("firePointLocation", &WeaponPerspectiveProperties::firePointLocation)
        .Field("muzzleFlashLocation", &WeaponPerspectiveProperties::muzzleFlashLocation)
        .Field("secondMuzzleFlashLocation", &WeaponPerspectiveProperties::secondMuzzleFlashLocation)
        .Field("lights", &WeaponPerspectiveProperties::lights);
}

engine::Transform& WeaponPerspectiveProperties::FirePointLocation() const {
    engine::SceneObject* o = firePointLocation.Get();
    return o ? o->GetTransform() : GetTransform();
}

engine::Transform& WeaponPerspectiveProperties::MuzzleFlashLocation() const {
    engine::SceneObject* o = muzzleFlashLocation.Get();
    return o ? o->GetTransform() : FirePointLocation();
}

// With just the fire point set, this goes through MuzzleFlashLocation to FirePointLocation and
// returns the fire point's transform.
engine::Transform& WeaponPerspectiveProperties::SecondMuzzleFlashLocation() const {
    engine::SceneObject* o = secondMuzzleFlashLocation.Get();
    return o ? o->GetTransform() : MuzzleFlashLocation();
}

}  // namespace character
