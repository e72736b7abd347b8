/*
 * Checks how keyed channels are sampled and how weighted clip values are blended into a node's
 * pose. Channels are built by Channel() and sampled through Evaluate, which writes into a float
 * array. The blender tests follow the order Resize, Begin, Add calls, Result, with Begin opening a
 * fresh pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/NodeClip.h"

using namespace engine;

namespace {

NodeChannel Channel(ChannelPath path, ChannelInterpolation interpolation, std::vector<float> times, std::vector<float> values) {
    NodeChannel c;
    c.path = path;
    c.interpolation = interpolation;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

TEST(NodeChannel, EvaluatesEachInterpolationAndHoldsOutsideTheKeys) {
    const NodeChannel linear = Channel(ChannelPath::Translation, ChannelInterpolation::Linear, {0, 1}, {0, 0, 0, 2, 4, 6});
    const NodeChannel step = Channel(ChannelPath::Translation, ChannelInterpolation::Step, {0, 1}, {0, 0, 0, 2, 4, 6});
    // Cubic: in-tangent, value, out-tangent a key; flat tangents ease in and out.
    const NodeChannel cubic =
        Channel(ChannelPath::Translation, ChannelInterpolation::CubicSpline, {0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0});
    struct Case {
        const NodeChannel* channel;
        float time;
        float x;
    };
    // A flat-tangent cubic eases by 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, so x
    // is 0.3125, where the linear channel gives 0.5.
    const Case cases[] = {
        {&linear, 0.25f, 0.5f}, {&linear, -1.0f, 0.0f}, {&linear, 5.0f, 2.0f},
        {&step, 0.99f, 0.0f},   {&step, 1.0f, 2.0f},    {&cubic, 0.5f, 1.0f},
        {&cubic, 0.25f, 2.0f * (3 * 0.0625f - 2 * 0.015625f)},  // the Hermite curve, not a straight line
    };
    for (const Case& c : cases) {
        float v[4];
        c.channel->Evaluate(c.time, v);
        EXPECT_NEAR(v[0], c.x, 1e-5f) << "t=" << c.time;
    }
}

TEST(NodeChannel, RotationsSlerpAndStayUnitLength) {
    const float s = std::sqrt(0.5f);
    // With s as both sine and cosine of 45 degrees, the second key is a 90 degree turn about Y, so
    // halfway must be 45.
    const NodeChannel rot = Channel(ChannelPath::Rotation, ChannelInterpolation::Linear, {0, 1}, {0, 0, 0, 1, 0, s, 0, s});
    float v[4];
    rot.Evaluate(0.5f, v);
    const Quaternion q(v[0], v[1], v[2], v[3]);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 45.0f, 0.01f);
    EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3], 1.0f, 1e-5f);
}

TEST(PoseBlender, WeightsShareAndTheRestPoseFillsWhatClipsLeave) {
    PoseBlender b;
    b.Resize(2);
    b.Begin();
    b.AddTranslation(0, {2, 0, 0}, 0.25f);
    b.AddTranslation(0, {6, 0, 0}, 0.75f);
    // Node 1 at half weight: halfway to its rest pose.
    b.AddTranslation(1, {4, 0, 0}, 0.5f);
    NodePose rest;
    // Node 0 gets 0.25 * 2 + 0.75 * 6 = 5; node 1 gets 0.5 * 4 plus half of a zero rest position,
    // 2.
    EXPECT_NEAR(b.Result(0, rest).position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(b.Result(1, rest).position.x, 2.0f, 1e-5f);
    EXPECT_TRUE(b.Touched(1));
    b.Begin();
    EXPECT_FALSE(b.Touched(0));
}

TEST(PoseBlender, OppositeSignsOfOneRotationDoNotCancel) {
    PoseBlender b;
    b.Resize(1);
    b.Begin();
    const Quaternion q = Quaternion::AngleAxis(60, {0, 1, 0});
    b.AddRotation(0, q, 0.5f);
    // A negated quaternion is the same rotation, so a plain weighted sum here would be zero.
    b.AddRotation(0, {-q.x, -q.y, -q.z, -q.w}, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(b.Result(0, NodePose{}).rotation, q), 0.0f, 0.05f);
}

}  // namespace
