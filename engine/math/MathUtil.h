#pragma once
// Scalar helpers used all over gameplay code: clamping, interpolation, angle wrapping and
// spring smoothing. Angles are in degrees unless a name says otherwise.
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {
struct Vector3;
}

namespace engine::MathUtil {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
// Spacing of floats around 1.0.
inline constexpr float EPSILON = std::numeric_limits<float>::epsilon();
// Pass as maxSpeed to SmoothDamp for "no limit" (INFINITY itself is a C macro).
inline constexpr float INF = std::numeric_limits<float>::infinity();

constexpr float Abs(float v) { return v < 0.0f ? -v : v; }

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Mixed calls such as Clamp(speed, 0, 10) would otherwise be ambiguous between the two
// overloads above; any floating-point argument makes the whole clamp a float clamp.
template <typename V, typename L, typename H>
    requires(std::is_arithmetic_v<V> && std::is_arithmetic_v<L> && std::is_arithmetic_v<H> &&
             (std::is_floating_point_v<V> || std::is_floating_point_v<L> || std::is_floating_point_v<H>))
constexpr float Clamp(V v, L lo, H hi) {
    return Clamp(static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi));
}

// NaN gives 0: what is clamped to 0..1 is a weight, a gain or a colour channel, and a NaN one
// would spread through every sum it enters.
constexpr float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where value lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

// 1 for zero and positive values, -1 for negative ones, so a facing direction taken from a
// resting input stays valid.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Steps current towards target by at most maxDelta without passing it.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

// True when a and b differ by no more than a few float steps at their magnitude
// (with a small absolute floor so values near zero compare sensibly).
bool Approximately(float a, float b);
// True when |a - b| <= eps.
bool Approximately(float a, float b, float eps);

// Wraps t into [0, length). Negative t wraps from the top: Repeat(-0.5, 2) == 1.5.
// A non-positive length gives 0.
float Repeat(float t, float length);
// Bounces t between 0 and length; symmetric around 0, so PingPong(-t) == PingPong(t).
float PingPong(float t, float length);

// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp between angles along the shortest way round; t clamped to 0..1.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Critically damped spring towards target, reaching it in roughly smoothTime seconds.
// currentVelocity is the spring's state: keep it between calls. Movement never passes the
// target, and the distance the spring pulls on is capped at maxSpeed * smoothTime, which
// keeps the speed at or below maxSpeed. A non-positive deltaTime changes nothing.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// Same spring on a vector; maxSpeed limits the length of the velocity.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);
// Spring on an angle in degrees, going the shortest way round. The result is not wrapped.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// Rounding to int: halves round away from zero. NaN gives 0; values outside int saturate.
int RoundToInt(float v);
// The same with halves going to the even neighbour (2.5 gives 2, 3.5 gives 4), so a column of
// rounded values carries no upward drift. NaN gives 0; values outside int saturate.
int RoundToEvenInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// Smallest power of two >= value; 1 for value <= 1, and 2^30 for anything above 2^30.
int NextPowerOfTwo(int value);
bool IsPowerOfTwo(int value);

}  // namespace engine::MathUtil
