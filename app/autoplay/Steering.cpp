/*
 * Turns positions and camera angles into bearings, limited camera turns and move-stick values. The
 * functions keep no state; the walker takes a bearing, feeds it to TurnToward for the camera and
 * passes its direction to MoveAlong for the stick.
 */
#include "app/autoplay/Steering.h"

#include <algorithm>
#include <cmath>

namespace autoplay {
namespace {

constexpr float DEGREES = 180.0f / 3.14159265358979f;
// Share of the remaining turn asked for per frame. The camera smooths look input over a few
// frames, so asking for all of it would overshoot and swing back.
constexpr float TURN_SHARE = 0.3f;

}  // namespace

// Passing x before z to atan2 puts 0 on +z and 90 on +x; a target towards -x gives -90, returned
// as 270.
float BearingTo(const engine::Vector3& from, const engine::Vector3& to) {
    const float yaw = std::atan2(to.x - from.x, to.z - from.z) * DEGREES;
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

float PitchTo(const engine::Vector3& from, const engine::Vector3& to) {
    const float flat = FlatDistance(from, to);
    return std::atan2(from.y - to.y, std::max(flat, 1e-3f)) * DEGREES;
}

float AngleBetween(float from, float to) {
    // From 350 to 10 the remainder is -340, which becomes +20, the short way round.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

engine::Vector2 TurnToward(float cameraYaw, float cameraPitch, float yaw, float pitch, float maxPerFrame) {
    // 10 degrees off asks for 3; 90 off would ask for 27 and is held to 8 by the default limit.
    const float dy = std::clamp(AngleBetween(cameraYaw, yaw) * TURN_SHARE, -maxPerFrame, maxPerFrame);
    const float dp = std::clamp((pitch - cameraPitch) * TURN_SHARE, -maxPerFrame, maxPerFrame);
    return {dy, dp};
}

engine::Vector2 MoveAlong(const engine::Vector3& direction, float cameraYaw) {
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Too short to give a heading, and dividing by it would blow up, so the stick stays centred.
    if (length < 1e-5f) return {};
    const float a = cameraYaw / DEGREES;
    const engine::Vector3 forward{std::sin(a), 0.0f, std::cos(a)};
    const engine::Vector3 right{std::cos(a), 0.0f, -std::sin(a)};
    const float x = (direction.x * right.x + direction.z * right.z) / length;
    const float y = (direction.x * forward.x + direction.z * forward.z) / length;
    return {x, y};
}

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace autoplay
