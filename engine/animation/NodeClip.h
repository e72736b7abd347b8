#pragma once
// A model's animation clip: keyframes for the translation, rotation and scale of the model's
// nodes (joints of a skin or plain child nodes), as model files store them.
//
// Unlike AnimationClip (curves on named paths, Euler angles, component fields), a node clip
// addresses nodes by their index in the model and keeps rotations as quaternions, so that
// clips blend and cross-fade without the flips Euler curves give at large angles.
//
// Keys: `times` ascending, `values` 3 floats a key for translation and scale, 4 (x, y, z, w)
// for rotation; a cubic channel stores in-tangent, value, out-tangent for each key. Times
// before the first key hold the first value, after the last the last one.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class PoseBlender;

enum class ChannelPath { Translation, Rotation, Scale };
enum class ChannelInterpolation { Step, Linear, CubicSpline };

struct NodeChannel {
    int node = 0;
    ChannelPath path = ChannelPath::Translation;
    ChannelInterpolation interpolation = ChannelInterpolation::Linear;
    std::vector<float> times;
    std::vector<float> values;
    // The interval between keys when they are evenly spaced (as sampled clips are), else 0: the
    // key before a time is then found by a division instead of a search.
    float step = 0.0f;

    // Floats of one value: 4 for rotation, 3 otherwise.
    size_t Width() const { return path == ChannelPath::Rotation ? 4 : 3; }
    // The value at `time`, written to out[0..Width()).
    void Evaluate(float time, float* out) const;
};

class NodeClip {
public:
    NodeClip() = default;
    NodeClip(std::string name, std::vector<NodeChannel> channels);

    const std::string& Name() const { return _name; }
    // The last key of any channel.
    float Length() const { return _length; }
    const std::vector<NodeChannel>& Channels() const { return _channels; }

    // Adds the pose at `time` (clamped to 0..Length) with `weight` to the blender.
    void Sample(float time, float weight, PoseBlender& blender) const;

private:
    std::string _name;
    float _length = 0.0f;
    std::vector<NodeChannel> _channels;
};

struct NodePose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

// Sums weighted node poses from several clips, then settles them into one pose. A node (or one
// of its three parts) that the clips gave less than full weight keeps the rest of the weight at
// its rest pose, so a clip that leaves a node alone does not pull it to the origin.
//
// Sized once for a model's nodes; Begin/Add/Finish allocate nothing.
class PoseBlender {
public:
    void Resize(size_t nodes);
    size_t NodeCount() const { return _parts.size(); }

    void Begin();
    void AddTranslation(int node, const Vector3& value, float weight);
    void AddRotation(int node, const Quaternion& value, float weight);
    void AddScale(int node, const Vector3& value, float weight);
    // True when any clip touched the node since Begin().
    bool Touched(int node) const;
    // The blended pose of `node`, falling back on `rest` for weight the clips did not give.
    NodePose Result(int node, const NodePose& rest) const;

private:
    struct Part {
        Vector3 position;
        float positionWeight = 0.0f;
        float rotation[4] = {0, 0, 0, 0};
        float rotationWeight = 0.0f;
        Vector3 scale;
        float scaleWeight = 0.0f;
    };
    std::vector<Part> _parts;
};

}  // namespace engine
