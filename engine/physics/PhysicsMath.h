#pragma once
// The two value types the physics world speaks. They have the same layout as the engine's
// Vector3 and Quaternion so the scene side can map them field by field; the physics module
// stays free of any other math header. Left-handed, y up: nothing here depends on the
// handedness except the sense of a rotation, which the engine's math module defines; the
// backend takes quaternions component for component.
#include <cmath>

namespace engine {

struct PhysVec3 {
    float x = 0, y = 0, z = 0;
};

struct PhysQuat {
    float x = 0, y = 0, z = 0, w = 1;
};

inline PhysVec3 operator+(const PhysVec3& a, const PhysVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline PhysVec3 operator-(const PhysVec3& a, const PhysVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline PhysVec3 operator-(const PhysVec3& a) { return {-a.x, -a.y, -a.z}; }
inline PhysVec3 operator*(const PhysVec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline PhysVec3 operator*(float s, const PhysVec3& a) { return a * s; }
inline PhysVec3 operator/(const PhysVec3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline PhysVec3& operator+=(PhysVec3& a, const PhysVec3& b) { return a = a + b; }
inline PhysVec3& operator-=(PhysVec3& a, const PhysVec3& b) { return a = a - b; }
inline bool operator==(const PhysVec3& a, const PhysVec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline float Dot(const PhysVec3& a, const PhysVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline PhysVec3 Cross(const PhysVec3& a, const PhysVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float LengthSquared(const PhysVec3& a) { return Dot(a, a); }
inline float Length(const PhysVec3& a) { return std::sqrt(Dot(a, a)); }
// Zero (or nearly zero) vectors stay zero rather than turning into NaN.
inline PhysVec3 Normalize(const PhysVec3& a) {
    const float len = Length(a);
    return len > 1e-12f ? a / len : PhysVec3{};
}
inline bool IsFinite(const PhysVec3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

inline bool IsFinite(const PhysQuat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// A zero quaternion means "no rotation given": it becomes the identity.
inline PhysQuat Normalize(const PhysQuat& q) {
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(len > 1e-12f)) return {};
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace engine
