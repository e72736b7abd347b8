/*
 * Fires instant ray shots for a player or an AI shooter. The held trigger read in OnFrame and the
 * AI's TryFire both go through Use, which applies the pull and fire rate rules and then calls
 * Fire. Fire casts the ray, plays the effects and raises onFire in that order, because the later
 * steps read the hit, end point and target that HitscanFire stores. FireDirection picks the
 * heading: the direction TryFire left, else the camera's aim point, else the fire point's forward.
 * Aiming rays use _aimHits, so _hits keeps the last shot's ray for Hits().
 */
#include "packages/character/HitscanWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "packages/character/AudioManager.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/MuzzleFlash.h"
#include "packages/character/ObjectPool.h"
#include "packages/character/WeaponPerspectiveProperties.h"

namespace character {
namespace {

// Seconds by which a shot may come early, so that rounding in the sum of game time and interval
// does not hold a due shot back for another frame.
constexpr double FIRE_TIME_TOLERANCE = 1e-6;
// A shot that meets nothing draws its beams to this point, in the fire point's own axes: far
// enough ahead to read as a shot into the distance, dipping so it is seen from behind.
constexpr float MISS_BEAM_AHEAD = 10.0f;
constexpr float MISS_BEAM_UP = -1.5f;
// Where on a character the aim assist aims: about the chest of a character standing on its origin.
constexpr float ASSIST_AIM_HEIGHT = 1.0f;
// The camera looks past the character it follows: aim points closer than this to the fire point
// (the character's own shoulder, a wall the camera was pulled in by) say nothing about where the
// player aims.
constexpr float MIN_AIM_DISTANCE = 1.0f;

}  // namespace

// The laser switches are private, which this static member can still reach; elsewhere they are set
// together through SetLaser.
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
        .Field("impactSound", &HitscanWeapon::impactSound)
        .Field("aimCamera", &HitscanWeapon::aimCamera)
        .Field("aimFromCamera", &HitscanWeapon::aimFromCamera)
        .Field("aimAssistAngle", &HitscanWeapon::aimAssistAngle)
        .Field("aimAssistPitch", &HitscanWeapon::aimAssistPitch)
        .Field("aimHeight", &HitscanWeapon::aimHeight)
        .Field("spread", &HitscanWeapon::spread)
        .Field("maxAimAngle", &HitscanWeapon::maxAimAngle)
        .Field("_isLaser", &HitscanWeapon::_isLaser)
        .Field("_useTwoLasers", &HitscanWeapon::_useTwoLasers)
        .Field("_useLights", &HitscanWeapon::_useLights)
        .Method("StopUse", &HitscanWeapon::StopUse);
}

// This is capacity only: the list starts empty, and DrawBeams may grow it past two.
HitscanWeapon::HitscanWeapon() { _lineRenderers.reserve(2); }

// ---- Parts ----

engine::SceneObject* HitscanWeapon::Shooter() const {
    if (engine::SceneObject* c = character.Get()) return c;
    // The search starts at the weapon's own object, so a health or locomotion there makes the
    // weapon its own shooter.
    for (engine::SceneObject* o = &Object(); o; o = o->Parent())
        if (o->GetComponent<CharacterHealth>() || o->GetComponent<CharacterLocomotion>()) return o;
    // With neither a reference nor a character above it, the weapon takes the root of its
    // hierarchy as the shooter, and IsShootersOwn then passes over everything below that root.
    return &Object().Root();
}

WeaponPerspectiveProperties* HitscanWeapon::Perspective() const {
    if (WeaponPerspectiveProperties* p = perspective.Get()) return p;
    // The result is not stored, so with an empty reference this search runs for each call, several
    // times in one shot.
    return Object().GetComponentInChildren<WeaponPerspectiveProperties>(true);
}

// The ray starts here, while the flash, the beams and the fire sound use MuzzleLocation, so the
// two may lie apart.
engine::Transform& HitscanWeapon::FirePoint() const {
    WeaponPerspectiveProperties* p = Perspective();
    return p ? p->FirePointLocation() : GetTransform();
}

engine::Transform& HitscanWeapon::MuzzleLocation() const {
    WeaponPerspectiveProperties* p = Perspective();
    return p ? p->MuzzleFlashLocation() : GetTransform();
}

// Null until a character has been hit and again after a shot that no character took, because
// HitscanFire resets the reference before it walks the hits.
CharacterHealth* HitscanWeapon::LastTarget() const { return _lastTarget.Get(); }

CharacterHealth* HitscanWeapon::FindHealth(engine::Collider& collider) const { return collider.Object().GetComponentInParent<CharacterHealth>(); }

// Callers test the collider's object and then the object of the health found for it, since a
// FindHealth override may link a collider outside the shooter's hierarchy to the shooter.
bool HitscanWeapon::IsShootersOwn(const engine::SceneObject& object) const {
    const engine::SceneObject* shooter = Shooter();
    return shooter && (&object == shooter || object.IsDescendantOf(*shooter));
}

bool HitscanWeapon::ShouldSkipHit(const engine::RaycastHit&) const { return false; }

engine::Vector3 HitscanWeapon::FireDirection() {
    // While TryFire has a shot under way its direction wins, so the camera has no say in an AI
    // shot.
    if (_aimed) return _aimDirection;
    engine::Vector3 direction;
    if (CameraAim(FirePoint().Position(), direction)) return direction;
    return FirePoint().Forward();
}

engine::SceneObject* HitscanWeapon::AimCamera() const {
    // An explicit camera is used even when aimFromCamera is off; the flag only governs the
    // fallback to the locomotion's camera.
    if (engine::SceneObject* cameraObject = aimCamera.Get()) return cameraObject;
    if (!aimFromCamera) return nullptr;
    engine::SceneObject* shooter = Shooter();
    const CharacterLocomotion* locomotion = shooter ? shooter->GetComponent<CharacterLocomotion>() : nullptr;
    return locomotion ? locomotion->camera.Get() : nullptr;
}

// Works in two stages: a ray along the camera's centre finds the point aimed at, then the assist
// may move that point onto a character. It returns false and leaves direction untouched when there
// is no camera or the point lies on the origin, and FireDirection then uses the fire point.
bool HitscanWeapon::CameraAim(const engine::Vector3& origin, engine::Vector3& direction) {
    engine::SceneObject* cameraObject = AimCamera();
    if (!cameraObject) return false;
    const engine::Transform& cam = cameraObject->GetTransform();
    const engine::Vector3 eye = cam.Position();
    const engine::Vector3 look = cam.Forward();
    // Far enough to reach anything the weapon reaches from the character in front of the camera.
    const float reach = range + engine::Vector3::Distance(eye, origin);
    engine::Physics::RaycastAll(eye, look, reach, _aimHits, static_cast<uint32_t>(layerMask), hitTriggers);
    // If no hit below qualifies, the aim point is the end of the camera's ray. With a range of 100
    // and the eye 4 away from the origin, that is 104 from the eye.
    engine::Vector3 point = eye + look * reach;
    bool onCharacter = false;
    for (const engine::RaycastHit& hit : _aimHits) {
        if (!hit.collider || IsShootersOwn(hit.collider->Object())) continue;
        if (engine::Vector3::Dot(hit.point - origin, look) < MIN_AIM_DISTANCE) continue;  // between the camera and the character
        CharacterHealth* health = FindHealth(*hit.collider);
        if (health && IsShootersOwn(health->Object())) continue;
        point = hit.point;
        // A dead character or scenery still sets the aim point but leaves this false, so the
        // assist may then pull the shot to a living character nearby.
        onCharacter = health && health->IsAlive();
        break;
    }
    if (!onCharacter && aimAssistAngle > 0.0f) {
        // The living character nearest to the camera's heading, if it is close enough to it and
        // the weapon can reach it unhindered.
        const engine::Vector3 flatLook(look.x, 0.0f, look.z);
        // Angle has no sign, so the sign comes from the vertical part: a camera tilted 30 degrees
        // down gives -30. A chest 10 degrees up then differs by 40 and fails the default
        // aimAssistPitch of 35.
        const float lookPitch = engine::Vector3::Angle(look, flatLook) * (look.y < 0.0f ? -1.0f : 1.0f);
        float best = aimAssistAngle;
        engine::World::Get().FindObjectsOfType<CharacterHealth>().swap(_candidates);
        for (CharacterHealth* health : _candidates) {
            if (!health->IsAlive() || IsShootersOwn(health->Object())) continue;
            const engine::Vector3 chest = health->GetTransform().Position() + engine::Vector3::Up() * ASSIST_AIM_HEIGHT;
            const engine::Vector3 line = chest - origin;
            // The chest must lie at least MIN_AIM_DISTANCE ahead along the look and within range
            // of the fire point. Lengths are compared squared: at range 100, a chest 101 away
            // gives 10201 against 10000 and is skipped.
            if (engine::Vector3::Dot(line, look) < MIN_AIM_DISTANCE || line.SqrMagnitude() > range * range) continue;
            const engine::Vector3 toChest = chest - eye;
            const engine::Vector3 flatToChest(toChest.x, 0.0f, toChest.z);
            // Looking or aiming straight up or down leaves no horizontal heading to measure a turn
            // from.
            if (flatLook.SqrMagnitude() < 1e-8f || flatToChest.SqrMagnitude() < 1e-8f) continue;
            const float turn = engine::Vector3::Angle(flatLook, flatToChest);
            const float pitch = engine::Vector3::Angle(toChest, flatToChest) * (toChest.y < 0.0f ? -1.0f : 1.0f);
            // The limit shrinks with each accepted character: from an assist of 10, turns of 8, 5
            // and 6 accept the first two, and 5 wins.
            if (turn > best || std::fabs(pitch - lookPitch) > aimAssistPitch) continue;
            // The ray cast comes last because it costs the most. It must precede the update of
            // best, or a hidden character close to the heading would shut out a visible one
            // further off. It also overwrites _aimHits, whose result is already copied into point.
            if (!Reaches(origin, line, *health)) continue;
            best = turn;
            point = chest;
        }
        // The raw pointers serve this one search only and are dropped before the shot can do
        // damage.
        _candidates.clear();
    }
    const engine::Vector3 toPoint = point - origin;
    if (toPoint.SqrMagnitude() < 1e-6f) return false;
    direction = toPoint.Normalized();
    return true;
}

bool HitscanWeapon::Reaches(const engine::Vector3& origin, const engine::Vector3& line, const CharacterHealth& target) {
    // The ray ends at the chest, so a wall behind the target does not count. The line cannot be
    // zero here, as CameraAim has already required a minimum distance along the look.
    engine::Physics::RaycastAll(origin, line.Normalized(), line.Magnitude(), _aimHits, static_cast<uint32_t>(layerMask), hitTriggers);
    for (const engine::RaycastHit& hit : _aimHits) {
        if (!hit.collider || IsShootersOwn(hit.collider->Object())) continue;
        // The nearest hit that is not the shooter's decides, which relies on the hits being sorted
        // nearest first.
        return FindHealth(*hit.collider) == &target;
    }
    return true;  // nothing in between, not even the target's own body: its chest is in the open
}

// ---- Use ----

bool HitscanWeapon::CanFire() const {
    // Refusing a rate of zero or less here also keeps the division in Use valid.
    if (!IsActiveAndEnabled() || fireRate <= 0.0f) return false;
    if (engine::Time::GameTime() + FIRE_TIME_TOLERANCE < _nextFireTime) return false;
    // Only a health on the shooter's object itself is asked; a shooter without one may fire.
    if (engine::SceneObject* shooter = Shooter())
        if (CharacterHealth* health = shooter->GetComponent<CharacterHealth>(); health && !health->IsAlive()) return false;
    return true;
}

bool HitscanWeapon::Use() {
    // The pull counts as in use even if no shot follows, so that a release still reaches StopUse.
    _inUse = true;
    if (!automatic && _firedThisPull) return false;
    if (!CanFire()) return false;
    // At a rate of 5, a shot at 3.0 sets the next one to 3.2. The interval runs from the actual
    // shot, so time lost to a slow frame is not made up. It is set before Fire so that an onFire
    // listener calling Use meets the rate limit.
    _nextFireTime = engine::Time::GameTime() + 1.0 / fireRate;
    _firedThisPull = true;
    Fire();
    return true;
}

// _nextFireTime is left alone, so releasing and pulling again quickly does not beat the fire rate.
void HitscanWeapon::StopUse() {
    _inUse = false;
    _firedThisPull = false;
    if (_useLights) SwitchLightsOff();
}

bool HitscanWeapon::TryFire(engine::SceneObject& target) {
    if (!CanFire()) return false;
    if (const CharacterHealth* health = target.GetComponentInParent<CharacterHealth>(); health && !health->IsAlive()) return false;
    const engine::Vector3 origin = FirePoint().Position();
    const engine::Vector3 aim = target.GetTransform().Position() + engine::Vector3::Up() * aimHeight;
    engine::Vector3 direction = aim - origin;
    if (direction.SqrMagnitude() < 1e-6f) return false;
    direction = direction.Normalized();
    if (engine::SceneObject* shooter = Shooter()) {
        const engine::Vector3 facing = shooter->GetTransform().Forward();
        const engine::Vector3 flatFacing(facing.x, 0.0f, facing.z);
        const engine::Vector3 flatAim(direction.x, 0.0f, direction.z);
        // Both directions are flattened, so height does not count against maxAimAngle, and a
        // target straight above or below skips the test. It runs before the spread, which
        // therefore cannot cause a refusal.
        if (flatFacing.SqrMagnitude() > 1e-8f && flatAim.SqrMagnitude() > 1e-8f && engine::Vector3::Angle(flatFacing, flatAim) > maxAimAngle)
            return false;
    }
    if (spread > 0.0f) {
        // The offset is at most the tangent of the spread: 5 degrees gives about 0.087, which
        // tilts a unit direction by about 5 degrees. The cap at 80 stays clear of 90, where the
        // tangent runs to infinity.
        const float offset = std::tan(std::min(spread, 80.0f) * engine::MathUtil::DEG2RAD);
        direction = (direction + engine::Random::InsideUnitSphere() * offset).Normalized();
    }
    // The override lasts for this one Use call; left set, it would steer later trigger shots as
    // well.
    _aimed = true;
    _aimDirection = direction;
    const bool fired = Use();
    _aimed = false;
    // Each AI shot is a whole pull, otherwise _firedThisPull would stop a weapon that is not
    // automatic from firing at the next call.
    StopUse();
    return fired;
}

void HitscanWeapon::Fire() {
    HitscanFire();
    FireEffects();
    onFire.Raise(_lastOrigin, _lastEnd, _lastTarget.Get());
}

void HitscanWeapon::HitscanFire() {
    const engine::Vector3 origin = FirePoint().Position();
    engine::Vector3 direction = FireDirection().Normalized();
    // A direction without length would give the ray no heading, so the world's forward stands in.
    if (direction.SqrMagnitude() == 0.0f) direction = engine::Vector3::Forward();
    const int count = engine::Physics::RaycastAll(origin, direction, range, _hits, static_cast<uint32_t>(layerMask), hitTriggers);
    // Counts hits on the shooter and others that are passed over, so it can be true while
    // _shotTaken stays false.
    _isHitting = count > 0;

    _closestRaycastHit = {};
    _shotTaken = false;
    _lastTarget.Reset();
    _lastOrigin = origin;
    // Stands unless a hit takes the shot. When hits were met but passed over, this stays at full
    // range while BeamEnd gives the last hit looked at.
    _lastEnd = origin + direction * range;
    engine::SceneObject* shooter = Shooter();
    for (const engine::RaycastHit& hit : _hits) {
        _closestRaycastHit = hit;
        if (!hit.collider || IsShootersOwn(hit.collider->Object()) || ShouldSkipHit(hit)) continue;
        CharacterHealth* health = FindHealth(*hit.collider);
        if (health && IsShootersOwn(health->Object())) continue;
        // Only hits without a health pass here; a dead character still takes the shot.
        if (!health && passThroughScenery) continue;
        _shotTaken = true;
        _lastEnd = hit.point;
        if (health) {
            // Set before Damage, so code that runs in answer to the damage already reads this
            // shot's target.
            _lastTarget.Reset(health);
            health->Damage(damage, hit.point, direction * impactForce, shooter);
        }
        break;
    }
}

// ---- Effects ----

engine::SceneObject* HitscanWeapon::SpawnFlash(engine::Transform& location) {
    engine::SceneObject* flash = ObjectPool::Get(muzzleFlash, location.Position(), location.Rotation(), &location.Object());
    if (!flash) return nullptr;
    const int roll = engine::Random::Range(0, 360);
    // The local pose is set afresh, so the flash's rotation relative to its parent is the roll
    // alone.
    flash->GetTransform().SetLocalPosition({});
    flash->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(roll)));
    // A flash may be made of parts that fade on their own (a glow, a beam): each is shown again.
    flash->GetComponentsInChildren<MuzzleFlash>(true).swap(_flashes);
    // Show restarts the countdown and activates the part if it was switched off, which a reused
    // flash may need.
    for (MuzzleFlash* shown : _flashes) shown->Show();
    _flashes.clear();
    return flash;
}

engine::Vector3 HitscanWeapon::BeamEnd() const {
    if (_isHitting) return _closestRaycastHit.point;
    const engine::Transform& fire = FirePoint();
    // For an unrotated fire point at height 1.5, the end is 10 ahead at height 0. It is worked out
    // at the time of the call, so after a miss the answer moves with the weapon.
    return fire.Position() + fire.Forward() * MISS_BEAM_AHEAD + fire.Up() * MISS_BEAM_UP;
}

void HitscanWeapon::DrawBeams(engine::SceneObject* flash, const engine::Vector3& from, const engine::Vector3& to) {
    // Cleared before the flash is tested, so a shot without a flash leaves no beams from an
    // earlier one in the list.
    _lineRenderers.clear();
    if (!flash) return;
    flash->GetComponentsInChildren(_lineRenderers, true);
    for (engine::LineRenderer* beam : _lineRenderers) {
        beam->SetPosition(0, from);
        beam->SetPosition(1, to);
    }
}

void HitscanWeapon::PointLights() {
    WeaponPerspectiveProperties* p = Perspective();
    if (!p) return;
    for (const auto& ref : p->Lights()) {
        engine::SceneObject* light = ref.Get();
        if (!light) continue;
        if (!light->ActiveSelf()) light->SetActive(true);
        light->GetTransform().LookAt(_closestRaycastHit.point);
    }
}

void HitscanWeapon::SwitchLightsOff() {
    WeaponPerspectiveProperties* p = Perspective();
    if (!p) return;
    for (const auto& ref : p->Lights())
        if (engine::SceneObject* light = ref.Get()) light->SetActive(false);
}

void HitscanWeapon::FireEffects() {
    engine::Transform& location = MuzzleLocation();
    // The beams hang below the flashes, so without a muzzleFlash template neither laser gets a new
    // beam.
    if (muzzleFlash) {
        if (engine::SceneObject* flash = SpawnFlash(location)) _spawnedFlash.Reset(flash);
        if (_useTwoLasers) {
            WeaponPerspectiveProperties* p = Perspective();
            // Without perspective properties both flashes share the one muzzle location.
            engine::Transform& second = p ? p->SecondMuzzleFlashLocation() : location;
            m_SecondSpawnedMuzzleFlash.Reset(SpawnFlash(second));
        }
    }
    if (_isLaser) {
        const engine::Vector3 end = BeamEnd();
        DrawBeams(_spawnedFlash.Get(), location.Position(), end);
        if (_useTwoLasers) {
            WeaponPerspectiveProperties* p = Perspective();
            const engine::Vector3 from = p ? p->SecondMuzzleFlashLocation().Position() : location.Position();
            DrawBeams(m_SecondSpawnedMuzzleFlash.Get(), from, end);
        }
    }
    if (_useLights) PointLights();
    if (fireSound) AudioManager::PlayAtPosition(fireSound, location.Position(), fireSoundGroup);
    // _lastEnd is the hit point whenever _shotTaken is set.
    if (impactSound && _shotTaken) AudioManager::PlayAtPosition(impactSound, _lastEnd, fireSoundGroup);
}

// ---- Frame ----

void HitscanWeapon::OnFrame() {
    if (!useCharacterInput) return;
    engine::SceneObject* shooter = Shooter();
    CharacterInput* input = shooter ? _shooterInput.Get(*shooter) : nullptr;
    if (!input || !input->IsActiveAndEnabled()) return;
    // StopUse clears _inUse, so it runs once after a release and not in each idle frame.
    if (input->FireHeld() || input->FireDown()) {
        Use();
    } else if (_inUse) {
        StopUse();
    }
}

void HitscanWeapon::OnDisabled() {
    // Ends a pull cut short by disabling, so the weapon does not come back with the old pull still
    // counted.
    if (_inUse) StopUse();
}

}  // namespace character
