#pragma once
// A weapon whose shots are instant rays from the fire point.
//
// A shot casts one ray into the hit buffer (Hits(), every hit, nearest first) and walks it from
// the closest outward. Hits on the shooter's own body (colliders on the shooter's character
// object or below it, or whose health is the shooter's) are passed over, as are hits that
// ShouldSkipHit passes over. The first remaining hit takes the shot: if it belongs to a
// character (FindHealth: a CharacterHealth on the collider's object or a parent, or whatever a
// subclass finds), that character takes the damage. Scenery stops the shot unless
// passThroughScenery is set. Then the fire effects run: a muzzle flash from the object pool at
// the perspective's muzzle location, rolled about its forward axis by a whole number of degrees
// (0..359), and the fire sound through the audio manager.
//
// Use() is called each frame the trigger is held and fires whenever the fire rate allows
// (once per pull unless automatic); StopUse() ends the pull. With useCharacterInput the weapon
// reads the fire action of its shooter's CharacterInput itself.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Template.h"
#include "engine/core/Callbacks.h"
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CachedComponent.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class CharacterHealth;
class CharacterInput;
class WeaponPerspectiveProperties;

class HitscanWeapon : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<HitscanWeapon>& t);

    float fireRate = 5.0f;  // shots per second
    float damage = 10.0f;
    float range = 100.0f;
    int layerMask = -1;     // -1: every layer
    bool hitTriggers = false;
    // Length of the force handed to the damaged character, along the shot.
    float impactForce = 1.0f;
    bool passThroughScenery = false;
    bool automatic = true;
    bool useCharacterInput = true;
    // The shooter's character object; empty: the nearest parent with a health or locomotion.
    engine::Ref<engine::SceneObject> character;
    engine::Ref<WeaponPerspectiveProperties> perspective;
    std::shared_ptr<engine::Template> muzzleFlash;
    std::shared_ptr<engine::AudioClip> fireSound;
    // Mixer group of the fire sound; empty: the audio manager's default.
    std::string fireSoundGroup;

    // origin, end point (the hit that took the shot, or the end of the range), damaged character or null.
    engine::Notification<engine::Vector3, engine::Vector3, CharacterHealth*> onFire;

    // Returns whether a shot was fired.
    virtual bool Use();
    virtual void StopUse();
    bool IsInUse() const { return _inUse; }
    bool CanFire() const;

    const std::vector<engine::RaycastHit>& Hits() const { return _hits; }
    // Whether the last shot's ray hit anything at all.
    // The hit that took the last shot, or the last one looked at when all were passed over.
    const engine::RaycastHit& ShotHit() const { return _shotHit; }
    bool ShotTaken() const { return _shotTaken; }
    CharacterHealth* LastTarget() const;
    engine::SceneObject* SpawnedMuzzleFlash() const { return _spawnedFlash.Get(); }

    engine::SceneObject* Shooter() const;
    WeaponPerspectiveProperties* Perspective() const;
    // The transforms a shot uses (the weapon's own when it has no perspective properties).
    engine::Transform& FirePoint() const;
    engine::Transform& MuzzleLocation() const;

    // The health a collider belongs to.
    virtual CharacterHealth* FindHealth(engine::Collider& collider) const;

protected:
    // One shot: the ray cast, then the effects, then onFire.
    virtual void Fire();
    virtual void HitscanFire();
    virtual void FireEffects();
    virtual engine::Vector3 FireDirection() const;
    // Beyond the shooter's own body, which is always passed over.
    virtual bool ShouldSkipHit(const engine::RaycastHit& hit) const;

    void OnFrame() override;
    void OnDisabled() override;

    bool IsShootersOwn(const engine::SceneObject& object) const;

private:
    std::vector<engine::RaycastHit> _hits;
    engine::RaycastHit _shotHit{};
    bool _shotTaken = false;
    engine::Ref<CharacterHealth> _lastTarget;
    engine::Ref<engine::SceneObject> _spawnedFlash;
    engine::Vector3 _lastOrigin{};
    engine::Vector3 _lastEnd{};
    double _nextFireTime = 0.0;
    bool _inUse = false;
    bool _firedThisPull = false;
    engine::CachedComponent<CharacterInput> _shooterInput;  // read every frame
};

}  // namespace character
