#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double PI_D = 3.14159265358979323846;
constexpr double DEG2RAD_D = PI_D / 180.0;
constexpr double RAD2DEG_D = 180.0 / PI_D;

// Conversions run in double: the Euler decomposition loses most of float precision near
// the x = +-90 poles otherwise.
struct QuatD {
    double x, y, z, w;
};

QuatD Mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion ToFloat(const QuatD& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

// Wraps degrees into [0, 360) as a float (rounding to float must not produce 360 itself).
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;  // also turns -0 into 0
    return f;
}

struct VecD {
    double x = 0, y = 0, z = 0;
};

VecD ToDouble(const Vector3& v) { return {v.x, v.y, v.z}; }
double Dot(const VecD& a, const VecD& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VecD Cross(const VecD& a, const VecD& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const VecD& v) { return std::sqrt(Dot(v, v)); }
VecD Scaled(const VecD& v, double s) { return {v.x * s, v.y * s, v.z * s}; }
// Unit vector, or false for a zero (or non-finite) one.
bool Normalize(const VecD& v, VecD& out) {
    const double len = Length(v);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    out = Scaled(v, 1.0 / len);
    return true;
}

// Rotation whose matrix has columns r, u, f (an orthonormal basis).
Quaternion FromBasis(const VecD& r, const VecD& u, const VecD& f) {
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    QuatD q;
    // Divide by the largest of the four candidate components to stay well conditioned.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return ToFloat({q.x / n, q.y / n, q.z / n, q.w / n});
}

// Shortest rotation from unit a to unit b.
Quaternion FromTo(const VecD& a, const VecD& b) {
    const double d = Dot(a, b);
    if (1.0 + d < 1e-12) {
        // Opposite directions: any axis perpendicular to a works; pick a stable one.
        VecD axis = Cross({1, 0, 0}, a);
        if (Length(axis) < 1e-3) axis = Cross({0, 1, 0}, a);
        Normalize(axis, axis);
        return ToFloat({axis.x, axis.y, axis.z, 0.0});
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle between them.
    const VecD c = Cross(a, b);
    const double w = 1.0 + d;
    const double n = std::sqrt(Dot(c, c) + w * w);
    return ToFloat({c.x / n, c.y / n, c.z / n, w / n});
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * DEG2RAD_D * 0.5, hy = y * DEG2RAD_D * 0.5, hz = z * DEG2RAD_D * 0.5;
    const QuatD qx{std::sin(hx), 0, 0, std::cos(hx)};
    const QuatD qy{0, std::sin(hy), 0, std::cos(hy)};
    const QuatD qz{0, 0, std::sin(hz), std::cos(hz)};
    return ToFloat(Mul(Mul(qy, qx), qz));
}

Quaternion Quaternion::Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 Quaternion::EulerAngles() const {
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (!(n > 0.0)) return Vector3::Zero();
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;

    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from:
    // R12 = -sin x, R02 / R22 = tan y, R10 / R11 = tan z (both scaled by cos x).
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    const double sinX = std::clamp(-r12, -1.0, 1.0);
    const double cosX = std::sqrt(r10 * r10 + r11 * r11);
    double ax, ay, az;
    if (cosX > 1e-6) {
        ax = std::atan2(sinX, cosX);
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: y and z turn about the same axis. Put it all in y.
        ax = sinX > 0.0 ? PI_D / 2.0 : -PI_D / 2.0;
        ay = std::atan2(-r20, r00);
        az = 0.0;
    }
    return {WrapDegrees(ax * RAD2DEG_D), WrapDegrees(ay * RAD2DEG_D), WrapDegrees(az * RAD2DEG_D)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    const double half = angleDegrees * DEG2RAD_D * 0.5;
    const double s = std::sin(half);
    return ToFloat({n.x * s, n.y * s, n.z * s, std::cos(half)});
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    Quaternion q = Normalized();
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    const Vector3 v{q.x, q.y, q.z};
    const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    angleDegrees = static_cast<float>(2.0 * std::atan2(len, double(q.w)) * RAD2DEG_D);
    axis = len > 1e-12 ? v.Normalized() : Vector3::Right();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    // In double: with up nearly parallel to forward the cross product is tiny, and float
    // would leave the basis visibly skewed.
    VecD f{}, upDir{}, r{};
    if (!Normalize(ToDouble(forward), f)) return Identity();
    if (!Normalize(ToDouble(up), upDir)) return FromTo({0, 0, 1}, f);
    const VecD side = Cross(upDir, f);
    // Up along forward: no roll to keep.
    if (Length(side) < 1e-9 || !Normalize(side, r)) return FromTo({0, 0, 1}, f);
    return FromBasis(r, Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    VecD a{}, b{};
    if (!Normalize(ToDouble(from), a) || !Normalize(ToDouble(to), b)) return Identity();
    return FromTo(a, b);
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double d = Dot(a, b);
    QuatD end{b.x, b.y, b.z, b.w};
    if (d < 0.0) {
        d = -d;
        end = {-end.x, -end.y, -end.z, -end.w};
    }
    double wa, wb;
    if (d > 0.9995) {
        // Nearly the same rotation: the sine ratio is ill-conditioned and a blend is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(d, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    const Quaternion q = ToFloat({wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z,
                                  wa * a.w + wb * end.w});
    return q.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, MathUtil::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = MathUtil::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t, wb = t * sign;
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Angle of conj(a) * b from atan2 of its vector and scalar parts: accurate for tiny
    // angles, where 2 * acos(dot) is not, and independent of the inputs' lengths.
    const double ax = -double(a.x), ay = -double(a.y), az = -double(a.z), aw = a.w;
    const double rx = aw * b.x + ax * b.w + ay * b.z - az * b.y;
    const double ry = aw * b.y + ay * b.w + az * b.x - ax * b.z;
    const double rz = aw * b.z + az * b.w + ax * b.y - ay * b.x;
    const double rw = aw * b.w - ax * b.x - ay * b.y - az * b.z;
    const double len = std::sqrt(rx * rx + ry * ry + rz * rz);
    return static_cast<float>(2.0 * std::atan2(len, std::fabs(rw)) * RAD2DEG_D);
}

Quaternion Quaternion::Normalized() const {
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (!(n > 0.0)) return Identity();
    return ToFloat({x / n, y / n, z / n, w / n});
}

Quaternion Quaternion::Inverse() const {
    const double sqr = double(x) * x + double(y) * y + double(z) * z + double(w) * w;
    if (!(sqr > 0.0)) return Identity();
    return ToFloat({-x / sqr, -y / sqr, -z / sqr, w / sqr});
}

bool Approximately(const Quaternion& a, const Quaternion& b, float maxDegrees) {
    return Quaternion::Angle(a, b) <= maxDegrees;
}

}  // namespace engine
