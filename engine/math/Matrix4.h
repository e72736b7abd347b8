#pragma once
// 4x4 matrix stored column-major (m[col * 4 + row]), the layout glUniformMatrix4fv takes
// with transpose = GL_FALSE. Vectors are columns: M * v, and (A * B) * v == A * (B * v).
//
// Two conventions meet here. World and object transforms (TRS) live in the game's
// left-handed world (+x right, +y up, +z forward). The camera matrices target GL:
// LookAt gives a world-to-eye matrix whose eye space is GL's right-handed one (+x right,
// +y up, the camera looking down -z), and Perspective / Ortho map that eye space to GL
// clip space, where after the divide by w, x, y and z all run -1..1 (near plane at z = -1,
// far plane at z = +1). The handedness flip lives in LookAt, so LookAt(eye, target, up)
// equals Scale({1, 1, -1}) * TRS(eye, LookRotation(target - eye, up), One()).Inverse().
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* Data() const { return m; }

    static constexpr Matrix4 Identity() { return Matrix4{}; }
    static constexpr Matrix4 Zero() {
        Matrix4 r;
        for (float& v : r.m) v = 0.0f;
        return r;
    }

    static Matrix4 Translate(const Vector3& position);
    static Matrix4 Rotate(const Quaternion& rotation);
    static Matrix4 Scale(const Vector3& scale);
    // Scale first, then rotate, then translate: Translate(p) * Rotate(r) * Scale(s).
    static Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    // GL projection from vertical field of view in degrees (see the header comment).
    // Returns identity for unusable input (non-positive fov or aspect, near == far).
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // GL orthographic projection of the eye-space box; identity if the box is flat.
    static Matrix4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World-to-eye matrix for a camera at eye looking at target (see the header comment).
    static Matrix4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::Up());

    Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Transforms a point, dividing by the resulting w when it is neither 0 nor 1.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Transforms a direction: the upper 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    float Determinant() const;
    // General inverse. Returns false (and leaves out alone) for a singular matrix.
    bool TryInverse(Matrix4& out) const;
    // General inverse; all zeros for a singular matrix.
    Matrix4 Inverse() const;
    static Matrix4 Inverse(const Matrix4& matrix) { return matrix.Inverse(); }

    constexpr bool operator==(const Matrix4&) const = default;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);
Vector4 operator*(const Matrix4& a, const Vector4& v);

// Every element within eps.
bool Approximately(const Matrix4& a, const Matrix4& b, float eps = 1e-4f);

}  // namespace engine
