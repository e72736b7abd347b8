/*
 * Orbits the camera around a pivot that follows the target. Each late frame first turns input into
 * yaw and pitch, then places the camera from them: the pivot is moved, a ray to the right finds
 * the shoulder point, and a ray backwards from there finds how far out the camera may sit. The
 * _placed flag links the two kinds of placement: while it is false, the next late frame jumps into
 * position instead of easing.
 */
#include "packages/character/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/LookSettings.h"

namespace character {
namespace {

// How fast the camera moves back out once a wall no longer pulls it in (m/s).
constexpr float EASE_OUT_SPEED = 8.0f;

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

void ThirdPersonCamera::Reflect(engine::TypeBuilder<ThirdPersonCamera>& t) {
    t.Field("target", &ThirdPersonCamera::target)
        .Field("targetOffset", &ThirdPersonCamera::targetOffset)
        .Field("distance", &ThirdPersonCamera::distance)
        .Field("alternateDistance", &ThirdPersonCamera::alternateDistance)
        .Field("minDistance", &ThirdPersonCamera::minDistance)
        .Field("minPitch", &ThirdPersonCamera::minPitch)
        .Field("maxPitch", &ThirdPersonCamera::maxPitch)
        .Field("pitch", &ThirdPersonCamera::pitch)
        .Field("yaw", &ThirdPersonCamera::yaw)
        .Field("startBehindTarget", &ThirdPersonCamera::startBehindTarget)
        .Field("followSmoothTime", &ThirdPersonCamera::followSmoothTime)
        .Field("wallOffset", &ThirdPersonCamera::wallOffset)
        .Field("shoulderOffset", &ThirdPersonCamera::shoulderOffset)
        .Field("collisionMask", &ThirdPersonCamera::collisionMask)
        .Field("lookSensitivity", &ThirdPersonCamera::lookSensitivity)
        .Field("lookMultiplier", &ThirdPersonCamera::lookMultiplier)
        .Field("smoothingTime", &ThirdPersonCamera::smoothingTime)
        .Field("responseExponent", &ThirdPersonCamera::responseExponent)
        .Method("Snap", &ThirdPersonCamera::Snap);
}

// Clearing _placed makes the next late frame jump to the new target rather than glide over from
// the old one.
void ThirdPersonCamera::SetTarget(engine::SceneObject* newTarget) {
    target.Reset(newTarget);
    Attach();
    _placed = false;
}

// Amounts add up until ApplyLook uses them. A NaN let through here would stay in yaw or pitch for
// good, so each axis is checked by itself.
void ThirdPersonCamera::AddLook(float yawDegrees, float pitchDegrees) {
    if (Finite(yawDegrees)) _pendingYaw += yawDegrees;
    if (Finite(pitchDegrees)) _pendingPitch += pitchDegrees;
}

// The look smoothing is reset as well, so no leftover motion turns the camera after the jump.
void ThirdPersonCamera::Snap() {
    _smoothing.Reset();
    Place(0.0f, true);
}

CharacterInput* ThirdPersonCamera::TargetInput() const {
    engine::SceneObject* t = target.Get();
    return t ? t->GetComponentInChildren<CharacterInput>() : nullptr;
}

// Gives the target's locomotion this camera's object. It runs on wake and again on the first
// frame, so a target assigned between the two is picked up.
void ThirdPersonCamera::Attach() {
    engine::SceneObject* t = target.Get();
    if (!t) return;
    if (auto* locomotion = t->GetComponentInChildren<CharacterLocomotion>()) locomotion->SetCamera(&Object());
}

void ThirdPersonCamera::OnWake() { Attach(); }

void ThirdPersonCamera::OnFirstFrame() {
    Attach();
    // Must come before Snap, which places the camera from yaw.
    if (startBehindTarget && target) yaw = target->GetTransform().EulerAngles().y;
    Snap();
}

engine::Vector3 ThirdPersonCamera::DesiredPivot() const {
    engine::SceneObject* t = target.Get();
    // Without a target the pivot stays where it was, and the camera can still turn around it.
    return t ? t->GetTransform().Position() + targetOffset : _pivot;
}

void ThirdPersonCamera::ApplyLook(float deltaTime) {
    float dYaw = _pendingYaw;
    float dPitch = _pendingPitch;
    // Cleared at once so that each added amount turns the camera only one time.
    _pendingYaw = _pendingPitch = 0.0f;

    if (CharacterInput* input = TargetInput(); input && input->IsActiveAndEnabled()) {
        const LookSettings player = LookSettings::Current();
        if (input->HasTouchLook()) {
            const engine::Vector2 look = input->TouchLook(player);
            dYaw += look.x;
            // Pitch grows downwards while look input grows upwards, hence the subtraction here and
            // in the other branch.
            dPitch -= look.y;
        } else {
            engine::Vector2 raw = input->LookRaw();
            // Inverting before the smoothing keeps its history in the same direction as its
            // output.
            if (player.invertX) raw.x = -raw.x;
            if (player.invertY) raw.y = -raw.y;
            inputmap::LookSmoothingSettings settings;
            settings.x = {lookSensitivity.x, lookMultiplier, 1.0f};
            settings.y = {lookSensitivity.y, lookMultiplier, 1.0f};
            settings.smoothingTime = std::max(0.0f, smoothingTime);
            settings.responseExponent = responseExponent > 0.0f ? responseExponent : 1.0f;
            _smoothing.SetSettings(settings);
            const inputmap::LookVector look = _smoothing.Step({raw.x, raw.y}, deltaTime, player.sensitivity);
            dYaw += look.x;
            dPitch -= look.y;
        }
        if (input->ChangeCameraDown() && alternateDistance > 0.0f) _alternate = !_alternate;
    }
    // Keeps yaw within one turn: 350 plus 20 becomes 10.
    yaw = engine::MathUtil::Repeat(yaw + dYaw, 360.0f);
    // Sorted first, so limits entered the wrong way round still give a valid range.
    const float lo = std::min(minPitch, maxPitch);
    const float hi = std::max(minPitch, maxPitch);
    pitch = engine::MathUtil::Clamp(pitch + dPitch, lo, hi);
}

void ThirdPersonCamera::Place(float deltaTime, bool snap) {
    const engine::Vector3 desired = DesiredPivot();
    if (snap || followSmoothTime <= 0.0f || deltaTime <= 0.0f) {
        // With smoothing on and no time passed, the pivot holds still and only its velocity is
        // dropped.
        if (snap || followSmoothTime <= 0.0f) _pivot = desired;
        _pivotVelocity = {};
    } else {
        _pivot = engine::MathUtil::SmoothDamp(_pivot, desired, _pivotVelocity, followSmoothTime, engine::MathUtil::INF, deltaTime);
    }

    const engine::Quaternion rotation = engine::Quaternion::Euler(pitch, yaw, 0.0f);
    const engine::Vector3 back = rotation * engine::Vector3::Back();
    const float wanted = std::max(0.0f, _alternate ? alternateDistance : distance);

    // The first wall along a ray from the pivot, less the gap kept to it; `length` when none.
    auto clearance = [&](const engine::Vector3& from, const engine::Vector3& direction, float length, float minimum) {
        engine::Physics::RaycastAll(from, direction, length, _hits, static_cast<uint32_t>(collisionMask), false);
        engine::SceneObject* t = target.Get();
        for (const engine::RaycastHit& hit : _hits) {
            engine::SceneObject& o = hit.collider->Object();
            // Skips the target and everything below it; the next line does the same for the
            // camera's own object.
            if (t && (&o == t || o.IsDescendantOf(*t))) continue;
            if (&o == &Object() || o.IsDescendantOf(Object())) continue;
            // Keeps the gap, but not below the minimum unless the wall itself is nearer. With a
            // gap of 0.2 and a minimum of 0.3, a hit at 2.0 gives 1.8, one at 0.4 gives 0.3 and
            // one at 0.1 gives 0.1.
            return std::max(hit.distance - wallOffset, std::min(minimum, hit.distance));
        }
        return length;
    };
    engine::Vector3 shoulder = _pivot;
    if (shoulderOffset > 0.0f) {
        const engine::Vector3 right = rotation * engine::Vector3::Right();
        // A minimum of 0 means a wall closer than the gap puts the shoulder point on the pivot,
        // never to its left.
        shoulder = _pivot + right * clearance(_pivot, right, shoulderOffset, 0.0f);
    }
    // The ray starts at the shoulder point, because the camera sits straight behind that and not
    // behind the pivot.
    const float allowed = wanted > 0.0f ? clearance(shoulder, back, wanted, minDistance) : wanted;
    // Moving in is immediate, so the camera does not spend frames inside a wall. Moving out is
    // limited by speed: at 60 frames a second, about 0.13 units a frame.
    if (snap || !_placed || allowed < _currentDistance) {
        _currentDistance = allowed;
    } else {
        _currentDistance = engine::MathUtil::MoveTowards(_currentDistance, allowed, EASE_OUT_SPEED * deltaTime);
    }
    _placed = true;

    engine::Transform& transform = GetTransform();
    transform.SetPosition(shoulder + back * _currentDistance);
    transform.SetRotation(rotation);
}

void ThirdPersonCamera::OnLateFrame() {
    const float dt = engine::Time::DeltaTime();
    // Look comes first so that the placement uses this frame's angles.
    ApplyLook(dt);
    Place(dt, !_placed);
}

}  // namespace character
