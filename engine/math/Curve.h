#pragma once
// A keyframed float curve for animation and tuning (e.g. damage falloff, easing).
// Between two keys the value follows a cubic Hermite spline: the left key's outTangent and
// the right key's inTangent are slopes (value per unit of time). An infinite tangent on
// either side holds the left key's value until the right key (a step). Before the first
// key and after the last the curve holds the end values; an empty curve is 0 everywhere.
#include <cstddef>
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);  // sorted on the way in; same rules as AddKey

    // Inserts keeping the keys sorted by time and returns the key's index. A key at a time
    // that already has one replaces it. Non-finite time or value is refused with -1.
    int AddKey(const CurveKey& key);
    int AddKey(float time, float value);
    // False if index is out of range.
    bool RemoveKey(int index);
    void Clear() { _keys.clear(); }

    const std::vector<CurveKey>& Keys() const { return _keys; }
    size_t KeyCount() const { return _keys.size(); }

    float Evaluate(float time) const;

    float FirstKeyTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float LastKeyTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }
    // Time from the first key to the last; 0 with fewer than two keys.
    float Length() const { return LastKeyTime() - FirstKeyTime(); }

    // Straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // value from t0 to t1.
    static Curve Constant(float t0, float t1, float value);
    // Starts and ends with zero slope: slow in, slow out.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

private:
    std::vector<CurveKey> _keys;
};

}  // namespace engine
