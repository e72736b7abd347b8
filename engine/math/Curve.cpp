/*
 * Stores keys sorted by time, no two at the same time, and evaluates the curve by binary search
 * over them. The constructor and the factories insert through AddKey, which keeps both rules.
 * Evaluate depends on them to find its segment and to divide by a non-zero span.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keys are added in list order, so of two with the same time the later one wins.
Curve::Curve(std::vector<CurveKey> keys) {
    _keys.reserve(keys.size());
    for (const CurveKey& key : keys) AddKey(key);
}

int Curve::AddKey(const CurveKey& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
    // Finds the first key not earlier than the new one. With keys at 0, 1 and 3, adding time 2
    // returns index 2 and moves the key at 3 to index 3, so indices held from before may shift.
    const auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                     [](const CurveKey& k, float t) { return k.time < t; });
    const int index = static_cast<int>(it - _keys.begin());
    if (it != _keys.end() && it->time == key.time) {
        *it = key;
    } else {
        _keys.insert(it, key);
    }
    return index;
}

int Curve::AddKey(float time, float value) { return AddKey(CurveKey{time, value}); }

bool Curve::RemoveKey(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _keys.size()) return false;
    _keys.erase(_keys.begin() + index);
    return true;
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (!(time > _keys.front().time)) return _keys.front().value;  // also NaN
    // Beyond this line time is strictly between the first and last keys, so the search below has a
    // key on both sides.
    if (time >= _keys.back().time) return _keys.back().value;

    // First key strictly after time; the segment starts one before it.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& k0 = *(next - 1);
    const CurveKey& k1 = *next;
    // Must precede the arithmetic: at s == 0 an infinite slope times a zero weight would be NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time, the basis is per unit of s: scale them by the span.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times the second key replaces the first, leaving a constant v1.
    const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    Curve curve;
    curve.AddKey({t0, v0, slope, slope});
    curve.AddKey({t1, v1, slope, slope});
    return curve;
}

Curve Curve::Constant(float t0, float t1, float value) {
    Curve curve;
    curve.AddKey(t0, value);
    curve.AddKey(t1, value);
    return curve;
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    Curve curve;
    // This overload leaves both tangents at zero, so only h00 and h01 contribute: a quarter of the
    // way along, the value has covered about 0.156 of the change.
    curve.AddKey(t0, v0);
    curve.AddKey(t1, v1);
    return curve;
}

}  // namespace engine
