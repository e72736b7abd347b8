#pragma once
// Unit quaternions for orientation. Rotations follow the left-handed world of Vector.h:
// a positive angle about +y turns +z (forward) towards +x (right), about +x turns forward
// towards down, about +z turns right towards up.
#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // From angles in degrees. Applied z first, then x, then y: Euler(x, y, z) ==
    // Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z). Euler(0, 90, 0) * Forward == Right.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    // Angles in degrees, each in [0, 360), that Euler() turns back into this rotation. At
    // x = +-90 only y - z (or y + z) is defined; z is then reported as 0.
    Vector3 EulerAngles() const;

    // Rotation of angleDegrees about axis (need not be unit length); identity for a zero axis.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Angle in [0, 180] and unit axis; the axis is Right for (near) identity.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;

    // Rotation that maps +z to forward and keeps +y as close to up as possible. A zero
    // forward gives identity; an up parallel to forward falls back to the shortest turn.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // Shortest rotation turning direction from into direction to; identity if either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Interpolations take the short way round (q and -q are the same rotation).
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped 0..1
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear blend: cheaper than Slerp, not constant speed. t clamped 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegrees, never past to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees, 0..180, of the rotation taking a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);

    Quaternion Normalized() const;  // identity for a zero quaternion
    Quaternion Inverse() const;     // identity for a zero quaternion
    static Quaternion Normalized(const Quaternion& q) { return q.Normalized(); }
    static Quaternion Inverse(const Quaternion& q) { return q.Inverse(); }

    // Exact component equality; use Approximately to compare rotations.
    constexpr bool operator==(const Quaternion&) const = default;
};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Same rotation (q and -q count as equal) within maxDegrees.
bool Approximately(const Quaternion& a, const Quaternion& b, float maxDegrees = 1e-2f);

}  // namespace engine
