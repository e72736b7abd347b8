/*
 * Evaluates keyframed node channels and blends the results of several clips into one pose.
 * NodeClip works out its length and key spacing when built; Sample then evaluates its channels and
 * adds the values, times a weight, to a PoseBlender. The blender keeps running sums and weights
 * per node, which Result divides out or fills up from the rest pose. Call Resize once for the
 * model, then for each pose Begin, Sample for the clips, and Result for the nodes.
 */
#include "engine/animation/NodeClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Hermite basis of a cubic spline key pair, tangents scaled by the key interval.
void Cubic(const float* p0, const float* m0, const float* p1, const float* m1, float t, float dt, size_t width, float* out) {
    // At t = 0 the weights are 1, 0, 0, 0 and give p0; at t = 1 they give p1; halfway they are
    // 0.5, 0.125, 0.5 and -0.125.
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    for (size_t i = 0; i < width; ++i) out[i] = h00 * p0[i] + h10 * dt * m0[i] + h01 * p1[i] + h11 * dt * m1[i];
}

void Normalize4(float* q) {
    const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // A length near zero has no usable direction, so the identity rotation is returned instead of
    // dividing by it.
    if (len < 1e-12f) {
        q[0] = q[1] = q[2] = 0.0f;
        q[3] = 1.0f;
        return;
    }
    for (int i = 0; i < 4; ++i) q[i] /= len;
}

}  // namespace

void NodeChannel::Evaluate(float time, float* out) const {
    const size_t width = Width();
    const size_t keys = times.size();
    const bool cubic = interpolation == ChannelInterpolation::CubicSpline;
    // A cubic key holds three values in a row. For a translation that is 9 floats a key with the
    // value 3 floats in, so the value of key 2 starts at float 21; in the other modes it starts at
    // float 6.
    const size_t stride = cubic ? width * 3 : width;
    const size_t valueOffset = cubic ? width : 0;  // the value sits between the two tangents
    // Missing or too short data gives a neutral value: zero translation, scale 1 or the identity
    // rotation.
    if (keys == 0 || values.size() < keys * stride) {
        for (size_t i = 0; i < width; ++i) out[i] = (path == ChannelPath::Scale || (path == ChannelPath::Rotation && i == 3)) ? 1.0f : 0.0f;
        return;
    }
    auto value = [&](size_t key) { return values.data() + key * stride + valueOffset; };
    // This return and the next leave at least two keys and a time strictly between the first and
    // last, which the search below needs for both prev and next to exist.
    if (keys == 1 || time <= times.front()) {
        std::copy_n(value(0), width, out);
        return;
    }
    if (time >= times.back()) {
        std::copy_n(value(keys - 1), width, out);
        return;
    }
    size_t prev;
    if (step > 0.0f) {
        // With keys at 0, 0.5, 1 and 1.5 and time 0.7, 0.7 / 0.5 = 1.4 gives key 1, and t becomes
        // 0.4. The cap at keys - 2 keeps the next key in range.
        prev = std::min(static_cast<size_t>((time - times.front()) / step), keys - 2);
        while (prev > 0 && times[prev] > time) --prev;  // rounding at a key
        while (prev + 2 < keys && times[prev + 1] <= time) ++prev;
    } else {
        // upper_bound finds the first key later than the time, so the one before it is the last
        // key at or before the time.
        prev = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    }
    const size_t next = prev + 1;
    const float dt = times[next] - times[prev];
    const float t = dt > 0.0f ? (time - times[prev]) / dt : 0.0f;
    const float* a = value(prev);
    const float* b = value(next);
    switch (interpolation) {
        case ChannelInterpolation::Step: std::copy_n(a, width, out); return;
        case ChannelInterpolation::CubicSpline: {
            // Both pointers stand on a value: the out-tangent follows the value of the earlier
            // key, the in-tangent precedes that of the later one.
            const float* outTangent = a + width;
            const float* inTangent = b - width;
            Cubic(a, outTangent, b, inTangent, t, dt, width, out);
            // Blending the four components separately does not keep unit length, so a rotation is
            // normalised again.
            if (path == ChannelPath::Rotation) Normalize4(out);
            return;
        }
        case ChannelInterpolation::Linear: break;
    }
    if (path == ChannelPath::Rotation) {
        // Normalised lerp: keys a frame or so apart turn by a few degrees, where it cannot be told
        // from a slerp, at a fraction of the cost (no acos, no sines) for every joint of every robot.
        const float sign = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0.0f ? -1.0f : 1.0f;
        // The second key is negated when the two lie on opposite sides, so the blend takes the
        // shorter way round.
        for (size_t i = 0; i < 4; ++i) out[i] = a[i] + (b[i] * sign - a[i]) * t;
        Normalize4(out);
        return;
    }
    for (size_t i = 0; i < width; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

NodeClip::NodeClip(std::string name, std::vector<NodeChannel> channels) : _name(std::move(name)), _channels(std::move(channels)) {
    for (NodeChannel& c : _channels) {
        if (c.times.empty()) continue;
        _length = std::max(_length, c.times.back());
        c.step = 0.0f;
        if (c.times.size() < 3) continue;
        // The average interval is accepted only if each gap is within a thousandth of it. Keys at
        // 0, 0.1, 0.2 and 0.5 average about 0.167, so they keep step 0 and are searched.
        const float step = (c.times.back() - c.times.front()) / static_cast<float>(c.times.size() - 1);
        bool even = step > 0.0f;
        for (size_t k = 1; even && k < c.times.size(); ++k) even = std::fabs(c.times[k] - c.times[k - 1] - step) <= step * 1e-3f;
        if (even) c.step = step;
    }
}

void NodeClip::Sample(float time, float weight, PoseBlender& blender) const {
    if (weight <= 0.0f) return;
    time = std::clamp(time, 0.0f, _length);
    float v[4];
    for (const NodeChannel& c : _channels) {
        // The blender's Add methods index without a check, so channels for nodes it does not have
        // are dropped here.
        if (c.node < 0 || static_cast<size_t>(c.node) >= blender.NodeCount()) continue;
        c.Evaluate(time, v);
        switch (c.path) {
            case ChannelPath::Translation: blender.AddTranslation(c.node, {v[0], v[1], v[2]}, weight); break;
            case ChannelPath::Rotation: blender.AddRotation(c.node, {v[0], v[1], v[2], v[3]}, weight); break;
            case ChannelPath::Scale: blender.AddScale(c.node, {v[0], v[1], v[2]}, weight); break;
        }
    }
}

void PoseBlender::Resize(size_t nodes) { _parts.assign(nodes, Part{}); }

void PoseBlender::Begin() {
    for (Part& p : _parts) p = Part{};
}

void PoseBlender::AddTranslation(int node, const Vector3& value, float weight) {
    Part& p = _parts[static_cast<size_t>(node)];
    p.position += value * weight;
    p.positionWeight += weight;
}

void PoseBlender::AddRotation(int node, const Quaternion& value, float weight) {
    Part& p = _parts[static_cast<size_t>(node)];
    // q and -q are the same rotation: add each on the side of what is summed so far, or two
    // near-equal poses could cancel out.
    const float dot = p.rotation[0] * value.x + p.rotation[1] * value.y + p.rotation[2] * value.z + p.rotation[3] * value.w;
    // The sign just picks the side; the weight itself is counted as positive below. The first
    // rotation meets a zero sum and is added unchanged.
    const float w = dot < 0.0f ? -weight : weight;
    p.rotation[0] += value.x * w;
    p.rotation[1] += value.y * w;
    p.rotation[2] += value.z * w;
    p.rotation[3] += value.w * w;
    p.rotationWeight += weight;
}

void PoseBlender::AddScale(int node, const Vector3& value, float weight) {
    Part& p = _parts[static_cast<size_t>(node)];
    p.scale += value * weight;
    p.scaleWeight += weight;
}

bool PoseBlender::Touched(int node) const {
    const Part& p = _parts[static_cast<size_t>(node)];
    return p.positionWeight > 0.0f || p.rotationWeight > 0.0f || p.scaleWeight > 0.0f;
}

NodePose PoseBlender::Result(int node, const NodePose& rest) const {
    const Part& p = _parts[static_cast<size_t>(node)];
    NodePose out = rest;
    // One clip at full weight, the common case: its values as they are.
    if (p.positionWeight == 1.0f && p.rotationWeight == 1.0f && p.scaleWeight == 1.0f) {
        out.position = p.position;
        out.scale = p.scale;
        out.rotation = Quaternion(p.rotation[0], p.rotation[1], p.rotation[2], p.rotation[3]);
        return out;
    }
    if (p.positionWeight > 0.0f) {
        // With a total weight of 0.25 the rest pose supplies the other 0.75. With a total of 2
        // nothing is left for it, and the division turns the sum into an average.
        const float rem = std::max(0.0f, 1.0f - p.positionWeight);
        out.position = (p.position + rest.position * rem) / (p.positionWeight + rem);
    }
    if (p.scaleWeight > 0.0f) {
        const float rem = std::max(0.0f, 1.0f - p.scaleWeight);
        out.scale = (p.scale + rest.scale * rem) / (p.scaleWeight + rem);
    }
    if (p.rotationWeight > 0.0f) {
        float q[4] = {p.rotation[0], p.rotation[1], p.rotation[2], p.rotation[3]};
        const float rem = std::max(0.0f, 1.0f - p.rotationWeight);
        if (rem > 0.0f) {
            const Quaternion& r = rest.rotation;
            const float dot = q[0] * r.x + q[1] * r.y + q[2] * r.z + q[3] * r.w;
            // The rest rotation joins on the side of the sum, for the same reason as in
            // AddRotation.
            const float w = dot < 0.0f ? -rem : rem;
            q[0] += r.x * w, q[1] += r.y * w, q[2] += r.z * w, q[3] += r.w * w;
        }
        // Normalising also removes the total weight, so no division is needed as for position and
        // scale.
        Normalize4(q);
        out.rotation = Quaternion(q[0], q[1], q[2], q[3]);
    }
    return out;
}

}  // namespace engine
