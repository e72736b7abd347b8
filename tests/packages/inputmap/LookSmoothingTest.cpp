/*
 * Checks how raw look input turns into camera movement: Scale applies the gains and the exponent
 * without any state, Step smooths towards the input across calls and multiplies the result by the
 * frame time, and TouchLookAxis gates, scales and flips one touch axis.
 */
#include "packages/inputmap/LookSmoothing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace inputmap {
namespace {

TEST(LookSmoothingTest, CameraSensitivityComesBeforeTheResponseExponent) {
    LookSmoothingSettings settings;
    settings.smoothingTime = 0.0f;
    settings.responseExponent = 2.0f;
    settings.x = {2.0f, 1.5f, 1.0f};
    settings.y = {1.0f, 1.0f, 3.0f};

    const LookVector out = LookSmoothing::Scale({0.5f, -0.5f}, settings, 0.5f, 1.5f);
    // x: 0.5 * 2 * 1.5 * 1 * 0.5 * 1.5 = 1.125, squared; y keeps its sign.
    EXPECT_FLOAT_EQ(out.x, 1.125f * 1.125f);
    EXPECT_FLOAT_EQ(out.y, -(0.5f * 3.0f * 0.5f * 1.5f) * (0.5f * 3.0f * 0.5f * 1.5f));
}

TEST(LookSmoothingTest, SmoothingFollowsTheInputOverTime) {
    LookSmoothingSettings settings;
    settings.smoothingTime = 0.1f;
    LookSmoothing look(settings);

    const LookVector first = look.Step({1.0f, 0.0f}, 0.1f, 1.0f);
    // The frame is as long as the smoothing time, so one step covers 1 - exp(-1), about 0.632, of
    // the way from zero to the input.
    EXPECT_NEAR(look.Smoothed().x, 1.0f - std::exp(-1.0f), 1e-5f);
    EXPECT_NEAR(first.x, look.Smoothed().x * 0.1f, 1e-6f);
    for (int i = 0; i < 50; ++i) look.Step({1.0f, 0.0f}, 0.1f, 1.0f);
    EXPECT_NEAR(look.Smoothed().x, 1.0f, 1e-4f);

    // A frame rate change does not change the feel: two half frames match one full one.
    LookSmoothing a(settings), b(settings);
    a.Step({1.0f, 0.0f}, 0.1f, 1.0f);
    b.Step({1.0f, 0.0f}, 0.05f, 1.0f);
    b.Step({1.0f, 0.0f}, 0.05f, 1.0f);
    // The remaining gap shrinks by exp(-0.5) in each half frame, and two of those multiply to
    // exp(-1).
    EXPECT_NEAR(a.Smoothed().x, b.Smoothed().x, 1e-6f);

    look.Reset();
    // A NaN input has to give exactly zero; a NaN result would fail this comparison.
    EXPECT_EQ(look.Step({NAN, 0.0f}, 0.1f, 1.0f).x, 0.0f);
}

TEST(LookSmoothingTest, TouchLookPadAxis) {
    EXPECT_EQ(TouchLookAxis(false, 5.0f, false, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(TouchLookAxis(true, 5.0f, false, 1.5f), 7.5f);
    EXPECT_FLOAT_EQ(TouchLookAxis(true, 5.0f, true, 0.5f), -2.5f);
}

}  // namespace
}  // namespace inputmap
