#pragma once
// Turning raw look input (mouse or right stick) into the camera's look delta for a frame.
//
// The order of the steps is fixed by how the look settings must combine: the raw vector is
// smoothed, each axis is scaled by its own sensitivity, multiplier, acceleration and the frame
// time, then by the player's camera sensitivity, and only then goes through the response
// exponent. The camera sensitivity therefore changes how far into the response curve input
// reaches, not just the final speed.
//
// Smoothing is an exponential moving average with a time constant, so it feels the same at
// any frame rate; a time of 0 turns it off. Acceleration is a factor the caller supplies per
// axis (its own ramp-up, 1 when it has none). The exponent is applied to the magnitude and the
// sign kept: sign(v) * |v|^exponent.
namespace inputmap {

struct LookVector {
    float x = 0.0f;
    float y = 0.0f;
};

struct LookAxisSettings {
    float sensitivity = 1.0f;
    float multiplier = 1.0f;
    float acceleration = 1.0f;
};

struct LookSmoothingSettings {
    LookAxisSettings x;
    LookAxisSettings y;
    float smoothingTime = 0.05f;     // seconds; 0 for none
    float responseExponent = 1.0f;  // 1 is linear
};

class LookSmoothing {
public:
    explicit LookSmoothing(LookSmoothingSettings settings = {}) : _settings(settings) {}

    const LookSmoothingSettings& Settings() const { return _settings; }
    void SetSettings(const LookSmoothingSettings& settings) { _settings = settings; }

    // One frame: `raw` is this frame's look input, `deltaTime` the frame's seconds.
    LookVector Step(LookVector raw, float deltaTime, float cameraSensitivity);
    // Forgets the smoothed history (after a cut, a respawn, or unpausing).
    void Reset() { _smoothed = {}; }
    LookVector Smoothed() const { return _smoothed; }

    // The scaling part alone, without history: what Step applies to the smoothed vector.
    static LookVector Scale(LookVector smoothed, const LookSmoothingSettings& settings, float deltaTime, float cameraSensitivity);

private:
    LookSmoothingSettings _settings;
    LookVector _smoothed;
};

// A touch look pad's axis: 0 while the pad is not pressed, otherwise the drag delta, negated
// when inverted, times the camera sensitivity.
float TouchLookAxis(bool pressed, float dragDelta, bool invert, float cameraSensitivity);

}  // namespace inputmap
