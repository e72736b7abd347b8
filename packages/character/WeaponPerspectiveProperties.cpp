#include "packages/character/WeaponPerspectiveProperties.h"

#include "engine/content/Reflection.h"

namespace character {

void WeaponPerspectiveProperties::Reflect(engine::TypeBuilder<WeaponPerspectiveProperties>& t) {
    t.Field("firePointLocation", &WeaponPerspectiveProperties::firePointLocation)
        .Field("muzzleFlashLocation", &WeaponPerspectiveProperties::muzzleFlashLocation);
}

engine::Transform& WeaponPerspectiveProperties::FirePointLocation() const {
    engine::SceneObject* o = firePointLocation.Get();
    return o ? o->GetTransform() : GetTransform();
}

engine::Transform& WeaponPerspectiveProperties::MuzzleFlashLocation() const {
    engine::SceneObject* o = muzzleFlashLocation.Get();
    return o ? o->GetTransform() : FirePointLocation();
}

}  // namespace character
