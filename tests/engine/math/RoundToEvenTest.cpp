/*
 * Pins down rounding a float to an int: ties go to the even neighbour, NaN becomes zero, and
 * values outside the int range stop at its limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"

namespace {

using engine::MathUtil::RoundToEvenInt;

TEST(RoundToEvenTest, HalvesGoToTheEvenNeighbourEverythingElseToTheNearest) {
    struct Case {
        float value;
        int rounded;
    };
    // Ties on both sides of zero are listed, since 2.5 and -2.5 must both move towards zero while
    // 1.5 and -1.5 move away from it.
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2},   {2.5f, 2},     {3.5f, 4},      {-0.5f, 0},  {-1.5f, -2}, {-2.5f, -2},
        {2.4999f, 2}, {2.5001f, 3}, {2.501f, 3},  {12.0f, 12},    {0.0f, 0},   {-0.2f, 0},  {-2.7f, -3},
        {8388607.5f, 8388608},  // the largest float with a half
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToEvenInt(c.value), c.rounded) << c.value;
}

TEST(RoundToEvenTest, NaNGivesZeroAndHugeValuesSaturate) {
    EXPECT_EQ(RoundToEvenInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToEvenInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToEvenInt(-1e20f), std::numeric_limits<int>::min());
}

}  // namespace
