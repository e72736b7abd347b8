/*
 * Wraps values and angles, runs critically damped springs and converts floats to int. The angle
 * functions reduce their problem to a signed shortest difference from DeltaAngle, which itself
 * rests on Repeat. The scalar and vector springs share SpringDecay and keep their state solely in
 * the caller's currentVelocity. The float-to-int functions finish in SaturateToInt, which settles
 * NaN and overflow.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Vector.h"

namespace engine::MathUtil {
namespace {

// Casting NaN or an out-of-range double to int is undefined, so those cases leave before the cast.
// A double represents both int limits exactly, so the comparisons are not rounded.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The spring's decay over one step: a cheap, accurate stand-in for exp(-omega * dt).
float SpringDecay(float omega, float deltaTime) {
    // At x = 1 the formula below gives 1 / 2.715 = 0.3683, against 0.3679 for the true
    // exponential.
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

bool Approximately(float a, float b) {
    // The relative part is a millionth of the larger magnitude, about 0.001 at 1000. The floor,
    // about 9.5e-7, takes over below a magnitude of roughly 0.95.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), EPSILON * 8.0f);
    return std::fabs(a - b) <= tolerance;
}

bool Approximately(float a, float b, float eps) { return std::fabs(a - b) <= eps; }

float Repeat(float t, float length) {
    // Written as a negated test so that a NaN length also gives 0.
    if (!(length > 0.0f)) return 0.0f;
    float r = std::fmod(t, length);  // exact, unlike t - floor(t / length) * length
    if (r < 0.0f) r += length;
    // A tiny negative remainder plus length can round up to length itself.
    if (r >= length) r = 0.0f;
    return r;
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // One cycle is there and back, hence twice the length, and the next line folds it: t = 5 with
    // length 3 gives 3 - |5 - 3| = 1.
    const float r = Repeat(t, 2.0f * length);
    return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which the next
    // line turns into -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// The result is not wrapped: going from 350 to 10 with maxDelta 30 returns 370, equal to the
// target as a direction but not as a number.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return current + delta;
    return current + Sign(delta) * maxDelta;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    if (current == target) {
        currentVelocity = 0.0f;
        return target;
    }
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega, deltaTime);

    // Pulling on a capped distance is what bounds the speed: a spring chasing a point
    // maxChange ahead settles at omega * maxChange / 2 == maxSpeed.
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float pulledTarget = current - change;

    // The closed-form step of a critically damped spring, with decay standing for the exponential.
    // From 0 to 10 at rest, with smoothTime 1, deltaTime 0.5 and no speed limit, change and temp
    // are both -10, the velocity becomes about 7.37 and the result about 2.63.
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float result = pulledTarget + (change + temp) * decay;

    // Landing on the target counts as crossing. The velocity is dropped too, or the next call
    // would start with speed carrying it past.
    const bool crossed = (target > current) ? result >= target : result <= target;
    if (crossed) {
        result = target;
        currentVelocity = 0.0f;
    }
    return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    const Vector3 toTarget = target - current;
    if (toTarget == Vector3::Zero()) {
        currentVelocity = Vector3::Zero();
        return target;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega, deltaTime);

    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    // The offset is capped by its length, not per axis, so the pull still points straight at the
    // target.
    const Vector3 change = Vector3::ClampMagnitude(-toTarget, maxChange);
    const Vector3 pulledTarget = current - change;

    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 result = pulledTarget + (change + temp) * decay;

    // Past the plane through the target that faces the way we were approaching.
    if (Vector3::Dot(toTarget, result - target) >= 0.0f) {
        result = target;
        currentVelocity = Vector3::Zero();
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Restates the target as the equivalent angle nearest to current: from 350 to 10 the spring
    // heads for 370.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

int RoundToInt(float v) { return SaturateToInt(std::round(static_cast<double>(v))); }

int RoundToEvenInt(float v) {
    // Exact in double: a float's fraction is never lost, so a half is recognised as one.
    const double d = static_cast<double>(v);
    double whole = std::floor(d);
    const double fraction = d - whole;
    // For negative odd values fmod gives -1, hence the test against zero: -2.5 has whole -3 and
    // fraction 0.5, and rounds to -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return SaturateToInt(whole);
}
int FloorToInt(float v) { return SaturateToInt(std::floor(static_cast<double>(v))); }
int CeilToInt(float v) { return SaturateToInt(std::ceil(static_cast<double>(v))); }

int NextPowerOfTwo(int value) {
    constexpr int LARGEST = 1 << 30;
    if (value <= 1) return 1;
    if (value >= LARGEST) return LARGEST;
    // Subtracting one first lets an exact power map to itself. The shifts then copy the highest
    // set bit into every lower place: 37 becomes 36, fills up to 63 and returns 64.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

// Clearing the lowest set bit leaves zero only for a single-bit value: 8 & 7 is 0, but 12 & 11 is
// 8. Testing value > 0 first rules out zero and keeps value - 1 from overflowing at the smallest
// int.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace engine::MathUtil
