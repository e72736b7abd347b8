/*
 * Builds, combines, applies and inverts 4x4 transforms. Elements lie column by column in m, with
 * the translation in m[12] to m[14], and vectors multiply from the right, so in a * b the
 * transform b acts first. Several factories fill in only the elements that differ from a
 * default-constructed matrix and so depend on that being the identity. Inversion and the
 * determinant share one set of double-precision minors.
 */
#include "engine/math/Matrix4.h"

#include <cmath>

namespace engine {

Matrix4 Matrix4::Translate(const Vector3& position) {
    Matrix4 r;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4 Matrix4::Rotate(const Quaternion& rotation) { return TRS(Vector3::Zero(), rotation, Vector3::One()); }

Matrix4 Matrix4::Scale(const Vector3& scale) {
    Matrix4 r;
    r.m[0] = scale.x;
    r.m[5] = scale.y;
    r.m[10] = scale.z;
    return r;
}

// Applies scale first, then rotation, then translation.
Matrix4 Matrix4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Columns are the rotated axes scaled by the matching scale component.
    const Quaternion q = rotation.Normalized();
    // These products give a pure rotation only for a unit quaternion, hence the normalising above.
    // For a quarter turn about z, zz and wz are both 0.5, so the first column is (0, 1, 0) times
    // scale.x: the x axis lands on y.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[3] = 0.0f;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[7] = 0.0f;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[11] = 0.0f;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Rejects angles whose half-angle tangent is unusable, and planes that would make depth zero.
    // The negated comparisons also catch a NaN angle or aspect.
    if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || !(aspect > 0.0f) || nearPlane == farPlane) {
        return Identity();
    }
    const float f = 1.0f / std::tan(fovYDegrees * MathUtil::DEG2RAD * 0.5f);
    const float depth = nearPlane - farPlane;
    Matrix4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Together with the next line this maps z = -nearPlane to -1 and z = -farPlane to 1 after the
    // division by w. With planes 1 and 3 the terms are -2 and -3: z = -3 gives (6 - 3) / 3 = 1.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = 2.0f * farPlane * nearPlane / depth;
    // Puts -z into w, so dividing by w shrinks things with distance.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    if (left == right || bottom == top || nearPlane == farPlane) return Identity();
    Matrix4 r;
    // Scale and offset together map each range onto -1..1: with left 0 and right 800, x = 800
    // gives 2 - 1 = 1 and x = 0 gives -1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4 Matrix4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // The camera's own axes in the world, then their transpose with the forward row negated:
    // eye space looks down -z.
    const Quaternion q = Quaternion::LookRotation(target - eye, up);
    const Vector3 r = q * Vector3::Right();
    const Vector3 u = q * Vector3::Up();
    const Vector3 f = q * Vector3::Forward();
    Matrix4 v;
    v(0, 0) = r.x;
    v(0, 1) = r.y;
    v(0, 2) = r.z;
    v(1, 0) = u.x;
    v(1, 1) = u.y;
    v(1, 2) = u.z;
    v(2, 0) = -f.x;
    v(2, 1) = -f.y;
    v(2, 2) = -f.z;
    // The offsets bring the eye to the origin. The third has the opposite sign because its row is
    // negated; a point d units straight ahead ends up at z = -d.
    v(0, 3) = -Vector3::Dot(r, eye);
    v(1, 3) = -Vector3::Dot(u, eye);
    v(2, 3) = Vector3::Dot(f, eye);
    return v;
}

Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // Affine transforms keep w at 1 and need no division. A w of 0 has no finite point to divide
    // out to, so the undivided coordinates are returned.
    if (r.w == 1.0f || r.w == 0.0f) return r.Xyz();
    return r.Xyz() / r.w;
}

// Leaves out the translation column and the division by w, so directions and offsets are rotated
// and scaled but not moved.
Vector3 Matrix4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

// 2x2 minors of the top two rows (s) and the bottom two rows (c), shared by the
// determinant and the adjugate (Laplace expansion along the row pairs).
struct Minors {
    double a[4][4];
    // Both arrays run over the column pairs 01, 02, 03, 12, 13, 23 in that order, so s[i] and c[5
    // - i] cover complementary columns.
    double s[6], c[6];
    double det;
};

// Working in double keeps each product of two float elements exact, which matters when the two
// products in a minor nearly cancel.
Minors ComputeMinors(const Matrix4& mat) {
    Minors k;
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) k.a[r][col] = mat(r, col);
    const auto& a = k.a;
    k.s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    k.s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    k.s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    k.s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    k.s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    k.s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    k.c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    k.c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    k.c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    k.c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    k.c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    k.c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    // Each top minor is multiplied by the bottom minor of the other two columns, with the sign of
    // that column split.
    k.det = k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] +
            k.s[5] * k.c[0];
    return k;
}

}  // namespace

float Matrix4::Determinant() const { return static_cast<float>(ComputeMinors(*this).det); }

bool Matrix4::TryInverse(Matrix4& out) const {
    const Minors k = ComputeMinors(*this);
    // An exact zero test: nearly singular matrices go on, and are refused below only if an entry
    // does not fit a float.
    if (k.det == 0.0 || !std::isfinite(k.det)) return false;
    const auto& a = k.a;
    const double* s = k.s;
    const double* c = k.c;
    const double inv = 1.0 / k.det;
    double r[4][4];
    // Each entry is a cofactor, taken at the transposed position, over the determinant. Columns 0
    // and 1 use the bottom minors c, columns 2 and 3 the top minors s.
    r[0][0] = (a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3]) * inv;
    r[0][1] = (-a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3]) * inv;
    r[0][2] = (a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3]) * inv;
    r[0][3] = (-a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]) * inv;
    r[1][0] = (-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1]) * inv;
    r[1][1] = (a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1]) * inv;
    r[1][2] = (-a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1]) * inv;
    r[1][3] = (a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]) * inv;
    r[2][0] = (a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0]) * inv;
    r[2][1] = (-a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0]) * inv;
    r[2][2] = (a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0]) * inv;
    r[2][3] = (-a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]) * inv;
    r[3][0] = (-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0]) * inv;
    r[3][1] = (a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0]) * inv;
    r[3][2] = (-a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0]) * inv;
    r[3][3] = (a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]) * inv;
    Matrix4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const float v = static_cast<float>(r[row][col]);
            if (!std::isfinite(v)) return false;  // too close to singular for float
            result(row, col) = v;
        }
    }
    // Written only after all sixteen entries have passed, so a failure leaves out untouched. The
    // inputs were copied into the minors, so out may be this same matrix.
    out = result;
    return true;
}

// A matrix that cannot be inverted gives Zero(), which collapses whatever it multiplies; call
// TryInverse where failure must be noticed.
Matrix4 Matrix4::Inverse() const {
    Matrix4 out;
    return TryInverse(out) ? out : Zero();
}

// Translate(p) * Scale(s) scales a point before moving it; swapping the operands would scale the
// translation too.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
        }
    }
    return r;
}

// The w of the vector weights the translation column: 1 moves a point, 0 leaves a direction
// unmoved.
Vector4 operator*(const Matrix4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

bool Approximately(const Matrix4& a, const Matrix4& b, float eps) {
    for (int i = 0; i < 16; ++i) {
        // The negated comparison makes a NaN difference count as unequal. The tolerance is
        // absolute, so large translations are held to the same eps as rotation terms.
        if (!(std::fabs(a.m[i] - b.m[i]) <= eps)) return false;
    }
    return true;
}

}  // namespace engine
