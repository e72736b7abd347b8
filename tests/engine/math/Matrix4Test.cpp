/*
 * Checks how 4x4 matrices are composed, inverted and used for camera projections. Results are
 * compared with the same work done through Quaternion and Vector3, or with points whose image is
 * known. Matrices act on column vectors, so the rightmost factor applies first. View space looks
 * down negative Z while LookRotation faces positive Z, and the view test bridges the two with a
 * flip.
 */
#include "engine/math/Matrix4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Matrix4Test, TrsScalesThenRotatesThenTranslates) {
    const Vector3 pos{1, 2, 3}, scale{2, 3, 4};
    const Quaternion rot = Quaternion::Euler(20, -60, 35);
    const Matrix4 m = Matrix4::TRS(pos, rot, scale);
    const Vector3 p{0.5f, -1, 2};
    // p scales to (1, -3, 8) before it is turned and moved. MultiplyVector leaves out the move, as
    // directions have no position.
    EXPECT_TRUE(Approximately(m.MultiplyPoint(p), pos + rot * Vector3::Scale(p, scale)));
    EXPECT_TRUE(Approximately(m.MultiplyVector(p), rot * Vector3::Scale(p, scale)));
    EXPECT_TRUE(Approximately(m, Matrix4::Translate(pos) * Matrix4::Rotate(rot) * Matrix4::Scale(scale)));
    EXPECT_EQ(m.GetPosition(), pos);
    // Column-major storage: translation sits in elements 12..14.
    EXPECT_EQ(m.m[12], 1.0f);
    // Arguments are row, then column: (1, 3) is element 3 * 4 + 1 = 13, the y translation.
    EXPECT_EQ(m(1, 3), 2.0f);
}

TEST(Matrix4Test, InverseOfGeneralMatrices) {
    Matrix4 projective;  // not affine: exercises the full adjugate
    // Filled column by column, so the bottom row is 0.5, 0, 1, 3. An inverse that assumed 0, 0, 0,
    // 1 there would fail.
    const float values[16] = {2, 1, 0, 0.5f, -1, 3, 1, 0, 0.25f, 0, 4, 1, 1, -2, 0.5f, 3};
    for (int i = 0; i < 16; ++i) projective.m[i] = values[i];
    const Matrix4 cases[] = {
        Matrix4::Identity(),
        Matrix4::TRS({5, -2, 7}, Quaternion::Euler(10, 200, -30), {1, 0.5f, 3}),
        Matrix4::Perspective(60, 16.0f / 9.0f, 0.1f, 500),
        projective,
    };
    for (const Matrix4& m : cases) {
        Matrix4 inv;
        ASSERT_TRUE(m.TryInverse(inv));
        EXPECT_TRUE(Approximately(m * inv, Matrix4::Identity(), 1e-4f));
        EXPECT_TRUE(Approximately(inv * m, Matrix4::Identity(), 1e-4f));
    }
    EXPECT_NEAR(projective.Determinant() * projective.Inverse().Determinant(), 1.0f, 1e-4f);
}

TEST(Matrix4Test, SingularMatrixIsRefused) {
    const Matrix4 flat = Matrix4::Scale({1, 0, 1});
    // A recognisable value shows that a refused inversion leaves the output untouched; Inverse has
    // no such channel and returns Zero.
    Matrix4 out = Matrix4::Translate({9, 9, 9});
    EXPECT_FALSE(flat.TryInverse(out));
    EXPECT_EQ(out, Matrix4::Translate({9, 9, 9}));
    EXPECT_EQ(flat.Inverse(), Matrix4::Zero());
}

TEST(Matrix4Test, PerspectiveMapsNearAndFarToGlDepth) {
    const Matrix4 p = Matrix4::Perspective(90, 2.0f, 1.0f, 100.0f);
    // The planes are given as positive distances but lie at negative z. Near maps to -1 and far to
    // 1 after the division by w.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-5f);
    // 90 degrees vertical: the top edge at distance d is at y = d; aspect 2 doubles the width.
    EXPECT_TRUE(Approximately(p.MultiplyPoint({20, 10, -10}), {1, 1, p.MultiplyPoint({0, 0, -10}).z}));
    // A zero aspect would divide by zero, so the identity comes back.
    EXPECT_EQ(Matrix4::Perspective(60, 0.0f, 1, 10), Matrix4::Identity());
}

TEST(Matrix4Test, OrthoMapsBoxToClipCube) {
    const Matrix4 o = Matrix4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    EXPECT_TRUE(Approximately(o.MultiplyPoint({-4, -2, -0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Approximately(o.MultiplyPoint({4, 2, -10}), {1, 1, 1}));
}

TEST(Matrix4Test, LookAtPutsTargetDownNegativeZ) {
    const Vector3 eye{3, 4, -5}, target{-1, 2, 6};
    const Matrix4 view = Matrix4::LookAt(eye, target, Vector3::Up());
    EXPECT_TRUE(Approximately(view.MultiplyPoint(eye), Vector3::Zero()));
    const Vector3 t = view.MultiplyPoint(target);
    EXPECT_TRUE(Approximately(t, {0, 0, -Vector3::Distance(eye, target)}));
    // World up stays on screen up, world right of the camera on screen right.
    const Quaternion facing = Quaternion::LookRotation(target - eye);
    EXPECT_GT(view.MultiplyVector(Vector3::Up()).y, 0.0f);
    EXPECT_TRUE(Approximately(view.MultiplyVector(facing * Vector3::Right()), Vector3::Right()));
    const Matrix4 camera = Matrix4::TRS(eye, facing, Vector3::One());
    // Undoing the camera's placement leaves the target at positive z, and scaling z by -1 turns it
    // to the negative side.
    EXPECT_TRUE(Approximately(view, Matrix4::Scale({1, 1, -1}) * camera.Inverse()));
}

}  // namespace
}  // namespace engine
