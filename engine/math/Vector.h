/*
 * Supplies the float vectors that the quaternion, matrix and random code build on. Short constexpr
 * operations have their bodies inside the structs. Most functions that need a square root, an arc
 * tangent or the free operators are declared there and defined inline further down, once the
 * operators exist. Lengths and angles are computed from squared lengths, dot products and cross
 * products, while normalising does its sums in double and rounds back to float at the end. Apart
 * from the in-place Normalize and the compound assignments, operations return new values and leave
 * their inputs alone.
 */
#pragma once
// Small vector value types. The world is left-handed: +x right, +y up, +z forward, so
// Cross(Right(), Up()) == Forward(). Equality is exact; use Approximately for tolerance.
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

// Vector2's converting constructor names Vector3 before it is defined. A reference to an
// incomplete type is enough for the declaration, but the body has to wait until Vector3 is
// complete.
struct Vector3;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z.
    constexpr explicit Vector2(const Vector3& v);

    // Cheaper than Magnitude when lengths are only compared. The sum is in float, so components
    // around 1e-23 square to 0 and components above about 1.8e19 overflow to infinity.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; the zero vector stays zero.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // No check for zero: by IEEE rules s == 0 gives infinities, or NaN for a component that is
    // itself 0.
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Follows float comparison: -0 equals 0, and a vector holding a NaN is not equal even to
    // itself.
    constexpr bool operator==(const Vector2&) const = default;

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    // t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0). At t = 1 the sum
    // a + (b - a) can differ from b by rounding.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Steps in a straight line and stops at target. A negative maxDistanceDelta moves away from
    // target instead, without limit.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector2& a, const Vector2& b);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // Works per component, so the result may equal neither input: Min of (1, 5) and (3, 2) is (1,
    // 2). If either value of a pair is NaN the comparison fails and b's value is taken.
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }

    // Functions rather than static constexpr members, because a struct is still incomplete inside
    // its own body and cannot hold a constexpr constant of its own type there.
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // z is not listed and so keeps its default member value of 0.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    // Explicit, so a Vector2 does not silently turn into a Vector3; the way back, which loses z,
    // is explicit too.
    constexpr explicit Vector3(const Vector2& v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; the zero vector stays zero.
    Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }

    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: swapping a and b negates the result. Parallel inputs give zero, and the
    // length is |a| * |b| * sin(angle), which Angle relies on. Rotating a vector by a quaternion
    // also uses this function, so its sign convention must stay in step with that code.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector3& a, const Vector3& b);
    // Angle from a to b, signed like rotations about axis: AngleAxis(SignedAngle(a, b, axis), axis)
    // turns a towards b when axis is perpendicular to both.
    static float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
    // Component of v along onNormal (which need not be unit length); zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // The normal need not be unit length. With a zero normal, Project returns zero and v comes
    // back unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Mirror direction off a surface with the given unit normal.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& unitNormal);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
};

// Also the row and column type of Matrix4, and the operand of its matrix-vector product.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // The default w of 0 makes v a direction, which a matrix's translation column does not affect.
    // Pass 1 for a point that should be translated.
    constexpr explicit Vector4(const Vector3& v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Drops w without dividing by it, so a projected result still needs its own perspective
    // divide.
    constexpr Vector3 Xyz() const { return {x, y, z}; }
    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector4 Normalized() const;

    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    constexpr bool operator==(const Vector4&) const = default;

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, MathUtil::Clamp01(t));
    }
    static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 One() { return {1, 1, 1, 1}; }
};

// Defined here because reading v.x and v.y needs the complete Vector3.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// ---- operators ----

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
// The operators multiply by a scalar in either order; component-by-component products go through
// Scale.
constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator/(const Vector4& v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }

// Per-component |a - b| <= eps.
inline bool Approximately(const Vector2& a, const Vector2& b, float eps = 1e-4f) {
    return MathUtil::Abs(a.x - b.x) <= eps && MathUtil::Abs(a.y - b.y) <= eps;
}
// eps is absolute, not relative to size. From 1024 upwards neighbouring floats are more than 1e-4
// apart, so the default eps then accepts only equal components; pass a larger one for big
// coordinates. A NaN component makes the result false.
inline bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    return MathUtil::Abs(a.x - b.x) <= eps && MathUtil::Abs(a.y - b.y) <= eps && MathUtil::Abs(a.z - b.z) <= eps;
}

// ---- Vector2 ----

inline Vector2 Vector2::Normalized() const {
    // Squared in double so tiny but non-zero vectors still normalise instead of underflowing.
    const double sqr = double(x) * x + double(y) * y;
    // Written as a negated comparison so that a NaN sum also returns zero instead of passing
    // through.
    if (!(sqr > 0.0)) return Zero();
    // (3, 4) gives sqr = 25 and inv = 0.2, hence (0.6, 0.8).
    const double inv = 1.0 / std::sqrt(sqr);
    return {float(x * inv), float(y * inv)};
}

inline float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }

inline Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, MathUtil::Clamp01(t));
}

inline Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float distance = delta.Magnitude();
    // Returning target itself makes arrival exact, so callers can test with ==. The zero-distance
    // check matters when maxDistanceDelta is negative: the first test then fails and the division
    // below would be by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    // From (0, 0) towards (3, 4) with a step of 2, distance is 5, the factor is 0.4 and the result
    // is (1.2, 1.6).
    return current + delta * (maxDistanceDelta / distance);
}

inline float Vector2::Angle(const Vector2& a, const Vector2& b) {
    // atan2 of cross and dot stays accurate for nearly parallel vectors, where acos does not.
    const float cross = a.x * b.y - a.y * b.x;
    // Both arguments carry the same factor |a| * |b|, so the inputs need not be unit length. Abs
    // discards the turning side, which keeps the angle unsigned.
    return std::atan2(MathUtil::Abs(cross), Dot(a, b)) * MathUtil::RAD2DEG;
}

inline Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    // Must come before the squared comparison, which would treat a maxLength of -2 like 2.
    if (maxLength <= 0.0f) return Zero();
    const float sqr = v.SqrMagnitude();
    // Comparing squares avoids the square root for vectors already short enough, and returns them
    // bit for bit.
    if (sqr <= maxLength * maxLength) return v;
    // (6, 8) limited to 5 has sqr = 100, so the factor is 0.5 and the result (3, 4).
    return v * (maxLength / std::sqrt(sqr));
}

// ---- Vector3 ----

inline Vector3 Vector3::Normalized() const {
    const double sqr = double(x) * x + double(y) * y + double(z) * z;
    if (!(sqr > 0.0)) return Zero();
    const double inv = 1.0 / std::sqrt(sqr);
    return {float(x * inv), float(y * inv), float(z * inv)};
}

inline float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

inline Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, MathUtil::Clamp01(t));
}

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = delta.Magnitude();
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta * (maxDistanceDelta / distance);
}

inline float Vector3::Angle(const Vector3& a, const Vector3& b) {
    // The cross product's length is never negative, so the angle carries no side; SignedAngle adds
    // that from an axis.
    return std::atan2(Cross(a, b).Magnitude(), Dot(a, b)) * MathUtil::RAD2DEG;
}

inline float Vector3::SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
    const float angle = Angle(a, b);
    // Only the side of axis matters, not its length. Forward to Right about Up has the cross
    // product (0, 1, 0), so the result is +90; swapping a and b gives -90. A zero dot product, as
    // for parallel vectors, keeps the angle positive.
    return Dot(axis, Cross(a, b)) < 0.0f ? -angle : angle;
}

inline Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (!(sqr > 0.0f)) return Zero();
    // Dividing by the squared length cancels the normal's length once for the dot product and once
    // for the final scaling. For v = (3, 4, 0) and onNormal = (2, 0, 0) this is 6 / 4 = 1.5,
    // giving (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

inline Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

constexpr Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& unitNormal) {
    // Removes the component along the normal twice: (1, -1, 0) off (0, 1, 0) has a dot product of
    // -1 and becomes (1, 1, 0). The normal is not normalised here; with (0, 2, 0) the same input
    // would give (1, 7, 0).
    return direction - unitNormal * (2.0f * Dot(direction, unitNormal));
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (maxLength <= 0.0f) return Zero();
    const float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

// ---- Vector4 ----

inline Vector4 Vector4::Normalized() const {
    // w counts towards the length like the other components; this is not a divide by w.
    const double sqr = double(x) * x + double(y) * y + double(z) * z + double(w) * w;
    if (!(sqr > 0.0)) return Zero();
    const double inv = 1.0 / std::sqrt(sqr);
    return {float(x * inv), float(y * inv), float(z * inv), float(w * inv)};
}

}  // namespace engine
