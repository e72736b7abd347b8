#pragma once
// The geometry of steering by the camera: bearings, the turn to ask of the camera this frame,
// and a world direction expressed as the move stick relative to where the camera looks (the
// game moves the character relative to the camera's heading).
//
// Angles are in degrees; yaw 0 looks along +z and grows to the right (+x at 90), pitch grows
// downwards, as the game's camera counts them.
#include "engine/math/Vector.h"

namespace autoplay {

// Yaw of the horizontal direction from `from` to `to`.
float BearingTo(const engine::Vector3& from, const engine::Vector3& to);
// Pitch that looks from `from` down at `to` (negative: up).
float PitchTo(const engine::Vector3& from, const engine::Vector3& to);
// The shortest turn from `from` to `to`, -180..180.
float AngleBetween(float from, float to);

// How far to turn the camera this frame to close on (yaw, pitch): a share of what is left, so
// the camera settles instead of overshooting, and at most `maxPerFrame` degrees.
engine::Vector2 TurnToward(float cameraYaw, float cameraPitch, float yaw, float pitch, float maxPerFrame = 8.0f);

// The move input (x right, y forward) that walks along `direction` (horizontal) for a camera
// looking along `cameraYaw`.
engine::Vector2 MoveAlong(const engine::Vector3& direction, float cameraYaw);

// Distance in x and z only.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b);

}  // namespace autoplay
