#pragma once
// A weapon whose shots are instant rays from the fire point.
//
// A shot casts one ray into the hit buffer (Hits(), every hit, nearest first) and walks it from
// the closest outward. Each hit looked at becomes ClosestRaycastHit() before it is examined; hits
// on the shooter's own body (colliders on the shooter's character object or below it, or whose
// health is the shooter's) are passed over, as are hits that ShouldSkipHit passes over. The
// first remaining hit takes the shot: if it belongs to a character (FindHealth: a CharacterHealth
// on the collider's object or a parent, or whatever a subclass finds), that character takes the
// damage. Scenery stops the shot unless passThroughScenery is set. So ClosestRaycastHit() is the
// hit that took the shot or, when every hit was passed over, the last one looked at; IsHitting()
// says whether the ray met anything at all.
//
// Then the fire effects run: a muzzle flash from the object pool at the perspective's muzzle
// location, rolled about its forward axis by a whole number of degrees (0..359), every
// MuzzleFlash on it shown, the fire sound through the audio manager and, when the shot was
// taken, the impact sound at the hit. The laser mode adds:
//  - with two lasers, a second flash the same way at the perspective's second muzzle;
//  - beams: every line renderer below the first flash runs from the muzzle to the hit (to a
//    point 10 ahead of and 1.5 below the fire point when the ray met nothing), and those below
//    the second flash from the second muzzle to the same point;
//  - with lights, the perspective's lights are switched on and turned to face the hit; they go
//    off when the use stops.
// The beams' own objects go back to the pool by themselves (the game's beam pooler), so the
// weapon only draws them.
//
// Where a shot goes: along the fire point's forward; with an aim camera, from the fire point
// towards what the camera's centre looks at (the crosshair), nudged onto the character nearest
// to the camera's heading within aimAssistAngle of it (and aimAssistPitch above or below) when
// the crosshair is on no character and the weapon can reach that one; for AI, TryFire aims at the
// target's chest with a random spread, and refuses targets more than maxAimAngle off the
// shooter's facing.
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
#include "packages/behaviourtree/RobotServices.h"

namespace engine {
template <class T>
class TypeBuilder;
class LineRenderer;
}

namespace character {

class CharacterHealth;
class CharacterInput;
class MuzzleFlash;
class WeaponPerspectiveProperties;

class HitscanWeapon : public engine::Behaviour, public behaviourtree::Weapon {
public:
    static void Reflect(engine::TypeBuilder<HitscanWeapon>& t);

    HitscanWeapon();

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
    // Mixer group of the fire and impact sounds; empty: the audio manager's default.
    std::string fireSoundGroup;
    // Played where a shot is taken (scenery or a character).
    std::shared_ptr<engine::AudioClip> impactSound;

    // The camera whose centre the shots go to; empty: the camera the shooter's locomotion heads
    // by when aimFromCamera is set, else along the fire point.
    engine::Ref<engine::SceneObject> aimCamera;
    bool aimFromCamera = false;
    // Degrees to either side of the camera's line (turning) within which a character draws the
    // shot, and degrees above or below it (a player on a pad or a touch screen aims by turning;
    // the height comes by itself); 0: no assist.
    float aimAssistAngle = 0.0f;
    float aimAssistPitch = 35.0f;
    // AI shots (TryFire): the height on the target aimed at, the random spread in degrees, and
    // how far off the shooter's facing a target may be.
    float aimHeight = 1.2f;
    float spread = 0.0f;
    float maxAimAngle = 30.0f;

    // origin, end point (the hit that took the shot, or the end of the range), damaged character or null.
    engine::Notification<engine::Vector3, engine::Vector3, CharacterHealth*> onFire;

    // Returns whether a shot was fired.
    virtual bool Use();
    virtual void StopUse();
    bool IsInUse() const { return _inUse; }
    bool CanFire() const;
    // One AI shot at `target` (see above): false when the weapon cannot fire now or the target
    // is beyond its swing.
    bool TryFire(engine::SceneObject& target) override;

    const std::vector<engine::RaycastHit>& Hits() const { return _hits; }
    // Whether the last shot's ray hit anything at all.
    bool IsHitting() const { return _isHitting; }
    // The hit that took the last shot, or the last one looked at when all were passed over.
    const engine::RaycastHit& ClosestRaycastHit() const { return _closestRaycastHit; }
    const engine::RaycastHit& ShotHit() const { return _closestRaycastHit; }
    bool ShotTaken() const { return _shotTaken; }
    CharacterHealth* LastTarget() const;
    engine::SceneObject* SpawnedMuzzleFlash() const { return _spawnedFlash.Get(); }
    engine::SceneObject* SecondSpawnedMuzzleFlash() const { return m_SecondSpawnedMuzzleFlash.Get(); }
    // The beams the last shot drew (those of the last flash it filled them from).
    const std::vector<engine::LineRenderer*>& LineRenderers() const { return _lineRenderers; }
    // Where the beams of the last shot end.
    engine::Vector3 BeamEnd() const;

    bool IsLaser() const { return _isLaser; }
    bool UsesTwoLasers() const { return _useTwoLasers; }
    bool UsesLights() const { return _useLights; }
    void SetLaser(bool isLaser, bool useTwoLasers = false, bool useLights = false) {
        _isLaser = isLaser;
        _useTwoLasers = useTwoLasers;
        _useLights = useLights;
    }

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
    virtual engine::Vector3 FireDirection();
    // Beyond the shooter's own body, which is always passed over.
    virtual bool ShouldSkipHit(const engine::RaycastHit& hit) const;

    void OnFrame() override;
    void OnDisabled() override;

    bool IsShootersOwn(const engine::SceneObject& object) const;

private:
    // A flash from the pool at `location`, placed and rolled as the first one is.
    engine::SceneObject* SpawnFlash(engine::Transform& location);
    void DrawBeams(engine::SceneObject* flash, const engine::Vector3& from, const engine::Vector3& to);
    void PointLights();
    void SwitchLightsOff();
    // The direction from `origin` to what the aim camera's centre looks at.
    bool CameraAim(const engine::Vector3& origin, engine::Vector3& direction);
    engine::SceneObject* AimCamera() const;
    // Whether a shot from `origin` along `line` meets `target` before anything but the shooter.
    bool Reaches(const engine::Vector3& origin, const engine::Vector3& line, const CharacterHealth& target);

    std::vector<engine::RaycastHit> _hits;
    bool _isHitting = false;
    bool _isLaser = false;
    bool _useTwoLasers = false;
    bool _useLights = false;
    engine::RaycastHit _closestRaycastHit{};
    std::vector<engine::LineRenderer*> _lineRenderers;
    engine::Ref<engine::SceneObject> m_SecondSpawnedMuzzleFlash;
    bool _shotTaken = false;
    bool _aimed = false;  // an AI shot: _aimDirection overrides the fire point
    engine::Vector3 _aimDirection{};
    std::vector<engine::RaycastHit> _aimHits;
    std::vector<CharacterHealth*> _candidates;
    std::vector<MuzzleFlash*> _flashes;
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
