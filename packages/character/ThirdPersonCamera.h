#pragma once
// The camera rig that orbits a character: on the camera's object, after the character has moved
// (late frame).
//
// Look input turns the orbit: from the character's touch look pad when it has one (the pad's
// drag, with the invert flags and sensitivity applied), otherwise the raw mouse / right-stick look
// smoothed and scaled by inputmap::LookSmoothing with the camera sensitivity, the invert flags
// applied to the raw input first. The player's look settings are read from LookSettings every
// frame. Pitch stays within its limits; positive pitch looks down on the character.
//
// The pivot (target position + offset) is followed with a spring; the camera sits `distance`
// behind it and is pulled in when a ray from the pivot meets a wall, so the character stays in
// view. The target's own colliders never pull it in. The change-camera action switches between
// distance and alternateDistance (when set).
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "packages/inputmap/LookSmoothing.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class CharacterInput;

class ThirdPersonCamera : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ThirdPersonCamera>& t);

    engine::Ref<engine::SceneObject> target;
    engine::Vector3 targetOffset{0.0f, 1.6f, 0.0f};
    float distance = 4.0f;
    float alternateDistance = 0.0f;
    float minDistance = 0.3f;
    float minPitch = -40.0f;
    float maxPitch = 70.0f;
    float pitch = 15.0f;
    float yaw = 0.0f;
    // Start looking along the target's facing rather than at `yaw`.
    bool startBehindTarget = true;
    // Seconds the pivot takes to catch up; 0 follows rigidly.
    float followSmoothTime = 0.08f;
    // Gap kept between the camera and a wall it was pulled in by.
    float wallOffset = 0.2f;
    // Units the camera sits to the right of the pivot (over the shoulder), so the character does
    // not hide the middle of the screen, where its shots go; a wall to the right shortens it.
    float shoulderOffset = 0.0f;
    // Layers that pull the camera in (-1: all).
    int collisionMask = -1;

    // Look scaling for mouse and stick (see inputmap::LookSmoothing).
    engine::Vector2 lookSensitivity{2.0f, 2.0f};
    float lookMultiplier = 60.0f;
    float smoothingTime = 0.05f;
    float responseExponent = 1.0f;

    void SetTarget(engine::SceneObject* newTarget);
    // Look input for a camera without a character input (cut-scenes, tests): degrees this frame.
    void AddLook(float yawDegrees, float pitchDegrees);
    // Jumps to where the camera should be, without smoothing (after a teleport or a cut).
    void Snap();

    const engine::Vector3& Pivot() const { return _pivot; }
    float CurrentDistance() const { return _currentDistance; }

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    CharacterInput* TargetInput() const;
    void ApplyLook(float deltaTime);
    void Place(float deltaTime, bool snap);
    engine::Vector3 DesiredPivot() const;
    void Attach();

    inputmap::LookSmoothing _smoothing;
    bool _alternate = false;
    bool _placed = false;
    float _pendingYaw = 0.0f;
    float _pendingPitch = 0.0f;
    float _currentDistance = 0.0f;
    engine::Vector3 _pivot{};
    engine::Vector3 _pivotVelocity{};
    std::vector<engine::RaycastHit> _hits;
};

}  // namespace character
