/*
 * Checks a keyframe curve, from inserting and removing keys to evaluating between them. Keys stay
 * ordered by time, which is what lets evaluation pick the two neighbours of a time and blend their
 * values and slopes. Outside the keys the nearest end value holds.
 */
#include "engine/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(CurveTest, KeysStaySortedAndSameTimeReplaces) {
    Curve curve;
    // AddKey returns the index where the key lands: time 0 goes in front of time 2, and time 1
    // then goes between them.
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 5), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(1, 11), 1);  // replaces
    ASSERT_EQ(curve.KeyCount(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].value, 11.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);
    EXPECT_EQ(curve.AddKey(std::nanf(""), 1), -1);
    EXPECT_EQ(curve.AddKey(3, std::numeric_limits<float>::infinity()), -1);
    EXPECT_EQ(curve.KeyCount(), 3u);
    EXPECT_TRUE(curve.RemoveKey(0));
    EXPECT_FALSE(curve.RemoveKey(5));
    EXPECT_EQ(curve.FirstKeyTime(), 1.0f);
}

TEST(CurveTest, EvaluateAtBetweenAndOutsideKeys) {
    const Curve line = Curve::Linear(1, 10, 3, 30);
    const Curve ease = Curve::EaseInOut(0, 0, 2, 1);
    Curve shaped;  // slope 1 leaving 0, slope -1 arriving at 1
    shaped.AddKey({0, 0, 0, 1});
    shaped.AddKey({1, 0, -1, 0});
    struct Case {
        const Curve* curve;
        float t, expected;
    };
    // Segments are cubic. The ease at 0.5 is a quarter of the way, giving 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625. The shaped curve gets 0.125 from each slope at its middle, so 0.25
    // although both key values are 0.
    const Case cases[] = {
        {&line, 1, 10},     {&line, 3, 30},   {&line, 2, 20},     {&line, 1.5f, 15},  // straight line
        {&line, -5, 10},    {&line, 99, 30},  {&ease, 1, 0.5f},   {&ease, 0.5f, 0.15625f},
        {&ease, -1, 0},     {&ease, 2, 1},    {&shaped, 0.5f, 0.25f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;

    // Zero slope at both ends of the ease: values hug the ends.
    EXPECT_LT(ease.Evaluate(0.02f), 0.001f);
    EXPECT_EQ(Curve().Evaluate(3), 0.0f);
    Curve single;
    single.AddKey(4, 7);
    EXPECT_EQ(single.Evaluate(0), 7.0f);
    EXPECT_EQ(single.Evaluate(9), 7.0f);
    EXPECT_EQ(Curve::Constant(0, 5, 3).Evaluate(2.5f), 3.0f);
}

TEST(CurveTest, InfiniteTangentHoldsValue) {
    Curve step;
    // An infinite slope cannot enter the cubic, so it marks a step that holds 1 until the next
    // key's exact time.
    step.AddKey({0, 1, 0, std::numeric_limits<float>::infinity()});
    step.AddKey({1, 5});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(CurveTest, LastKeyTimeAndLength) {
    EXPECT_EQ(Curve().LastKeyTime(), 0.0f);
    EXPECT_EQ(Curve().Length(), 0.0f);
    const Curve c = Curve::Linear(0.5f, 0, 2.5f, 1);
    EXPECT_EQ(c.LastKeyTime(), 2.5f);
    EXPECT_EQ(c.Length(), 2.0f);
}

}  // namespace
}  // namespace engine
