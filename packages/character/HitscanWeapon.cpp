#include "packages/character/HitscanWeapon.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "packages/character/AudioManager.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/MuzzleFlash.h"
#include "packages/character/ObjectPool.h"
#include "packages/character/WeaponPerspectiveProperties.h"

namespace character {
namespace {
constexpr double FIRE_TIME_TOLERANCE = 1e-6;
}

void HitscanWeapon::Reflect(engine::TypeBuilder<HitscanWeapon>& t) {
    t.Field("fireRate", &HitscanWeapon::fireRate)
        .Field("damage", &HitscanWeapon::damage)
        .Field("range", &HitscanWeapon::range)
        .Field("layerMask", &HitscanWeapon::layerMask)
        .Field("hitTriggers", &HitscanWeapon::hitTriggers)
        .Field("impactForce", &HitscanWeapon::impactForce)
        .Field("passThroughScenery", &HitscanWeapon::passThroughScenery)
        .Field("automatic", &HitscanWeapon::automatic)
        .Field("useCharacterInput", &HitscanWeapon::useCharacterInput)
        .Field("character", &HitscanWeapon::character)
        .Field("perspective", &HitscanWeapon::perspective)
        .Field("muzzleFlash", &HitscanWeapon::muzzleFlash)
        .Field("fireSound", &HitscanWeapon::fireSound)
        .Field("fireSoundGroup", &HitscanWeapon::fireSoundGroup)
        .Method("StopUse", &HitscanWeapon::StopUse);
}

// ---- Parts ----

engine::SceneObject* HitscanWeapon::Shooter() const {
    if (engine::SceneObject* c = character.Get()) return c;
    for (engine::SceneObject* o = &Object(); o; o = o->Parent())
        if (o->GetComponent<CharacterHealth>() || o->GetComponent<CharacterLocomotion>()) return o;
    return &Object().Root();
}

WeaponPerspectiveProperties* HitscanWeapon::Perspective() const {
    if (WeaponPerspectiveProperties* p = perspective.Get()) return p;
    return Object().GetComponentInChildren<WeaponPerspectiveProperties>(true);
}

engine::Transform& HitscanWeapon::FirePoint() const {
    WeaponPerspectiveProperties* p = Perspective();
    return p ? p->FirePointLocation() : GetTransform();
}

engine::Transform& HitscanWeapon::MuzzleLocation() const {
    WeaponPerspectiveProperties* p = Perspective();
    return p ? p->MuzzleFlashLocation() : GetTransform();
}

CharacterHealth* HitscanWeapon::LastTarget() const { return _lastTarget.Get(); }

CharacterHealth* HitscanWeapon::FindHealth(engine::Collider& collider) const { return collider.Object().GetComponentInParent<CharacterHealth>(); }

bool HitscanWeapon::IsShootersOwn(const engine::SceneObject& object) const {
    const engine::SceneObject* shooter = Shooter();
    return shooter && (&object == shooter || object.IsDescendantOf(*shooter));
}

bool HitscanWeapon::ShouldSkipHit(const engine::RaycastHit&) const { return false; }

engine::Vector3 HitscanWeapon::FireDirection() const { return FirePoint().Forward(); }

// ---- Use ----

bool HitscanWeapon::CanFire() const {
    if (!IsActiveAndEnabled() || fireRate <= 0.0f) return false;
    if (engine::Time::GameTime() + FIRE_TIME_TOLERANCE < _nextFireTime) return false;
    if (engine::SceneObject* shooter = Shooter())
        if (CharacterHealth* health = shooter->GetComponent<CharacterHealth>(); health && !health->IsAlive()) return false;
    return true;
}

bool HitscanWeapon::Use() {
    _inUse = true;
    if (!automatic && _firedThisPull) return false;
    if (!CanFire()) return false;
    _nextFireTime = engine::Time::GameTime() + 1.0 / fireRate;
    _firedThisPull = true;
    Fire();
    return true;
}

void HitscanWeapon::StopUse() {
    _inUse = false;
    _firedThisPull = false;
}

void HitscanWeapon::Fire() {
    HitscanFire();
    FireEffects();
    onFire.Raise(_lastOrigin, _lastEnd, _lastTarget.Get());
}

void HitscanWeapon::HitscanFire() {
    const engine::Vector3 origin = FirePoint().Position();
    engine::Vector3 direction = FireDirection().Normalized();
    if (direction.SqrMagnitude() == 0.0f) direction = engine::Vector3::Forward();
    engine::Physics::RaycastAll(origin, direction, range, _hits, static_cast<uint32_t>(layerMask), hitTriggers);

    _shotHit = {};
    _shotTaken = false;
    _lastTarget.Reset();
    _lastOrigin = origin;
    _lastEnd = origin + direction * range;
    engine::SceneObject* shooter = Shooter();
    for (const engine::RaycastHit& hit : _hits) {
        _shotHit = hit;
        if (!hit.collider || IsShootersOwn(hit.collider->Object()) || ShouldSkipHit(hit)) continue;
        CharacterHealth* health = FindHealth(*hit.collider);
        if (health && IsShootersOwn(health->Object())) continue;
        if (!health && passThroughScenery) continue;
        _shotTaken = true;
        _lastEnd = hit.point;
        if (health) {
            _lastTarget.Reset(health);
            health->Damage(damage, hit.point, direction * impactForce, shooter);
        }
        break;
    }
}

void HitscanWeapon::FireEffects() {
    engine::Transform& location = MuzzleLocation();
    if (muzzleFlash) {
        engine::SceneObject* flash = ObjectPool::Get(muzzleFlash, location.Position(), location.Rotation(), &location.Object());
        if (flash) {
            const int roll = engine::Random::Range(0, 360);
            flash->GetTransform().SetLocalPosition({});
            flash->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(roll)));
            if (auto* shown = flash->GetComponent<MuzzleFlash>()) shown->Show();
            _spawnedFlash.Reset(flash);
        }
    }
    if (fireSound) AudioManager::PlayAtPosition(fireSound, location.Position(), fireSoundGroup);
}

// ---- Frame ----

void HitscanWeapon::OnFrame() {
    if (!useCharacterInput) return;
    engine::SceneObject* shooter = Shooter();
    CharacterInput* input = shooter ? _shooterInput.Get(*shooter) : nullptr;
    if (!input || !input->IsActiveAndEnabled()) return;
    if (input->FireHeld() || input->FireDown()) {
        Use();
    } else if (_inUse) {
        StopUse();
    }
}

void HitscanWeapon::OnDisabled() {
    if (_inUse) StopUse();
}

}  // namespace character
