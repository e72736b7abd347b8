#pragma once
// Animation clips: keyframed curves that drive transforms, activity and component fields of an
// object and the objects under it.
//
// Content JSON:
//   {"name": "Open", "length": 1.5, "wrapMode": "Once" | "Loop" | "PingPong",
//    "curves": [
//      {"path": "Lid/Hinge", "property": "rotation.x", "keys": [[0, 0], [1.5, -110]]},
//      {"path": "", "property": "Light.intensity", "keys": [[0, 0, 0, 2], [1, 1]]},
//      {"path": "Sparks", "property": "active", "keys": [[0, false], [0.5, true]]}]}
// `path` is relative to the animated object ("" is the object itself). Properties:
// position.x/y/z, rotation.x/y/z (local Euler degrees), scale.x/y/z, active, and
// "<Component>.<field>" for a number or true/false field of a registered component type.
// Keys are [time, value] or [time, value, inTangent, outTangent]. Keys without tangents make
// straight lines between keys, except on active and true/false fields, which hold each key's
// value until the next (a value of 0.5 or more is true). `length` defaults to the last key.
// `name` defaults to the file name without extension.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/EngineObject.h"
#include "engine/math/Curve.h"

namespace engine {

class Component;
class SceneObject;
struct FieldInfo;
struct TypeInfo;

enum class AnimationWrap {
    Default,   // on a clip: Once; on a player: the clip's own
    Once,      // plays to the end and holds the last pose
    Loop,      // starts over at the end
    PingPong,  // runs back and forth
};

enum class AnimatedChannel { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ, Active, Field };

// How a component field takes a curve value; Unknown is settled on first use.
enum class AnimatedFieldKind { Unknown, Float, Int, Bool };

struct ClipCurve {
    std::string path;
    std::string property;
    AnimatedChannel channel = AnimatedChannel::PositionX;
    std::string componentType;  // Field channel only
    std::string field;
    AnimatedFieldKind fieldKind = AnimatedFieldKind::Unknown;
    Curve curve;
};

class AnimationClip : public Asset {
public:
    static std::shared_ptr<AnimationClip> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    static std::shared_ptr<AnimationClip> FromText(std::string_view json, const std::string& name, std::string& error);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    float Length() const { return _length; }
    void SetLength(float length) { _length = length > 0.0f ? length : 0.0f; }
    AnimationWrap WrapMode() const { return _wrap; }
    void SetWrapMode(AnimationWrap wrap) { _wrap = wrap; }

    const std::vector<ClipCurve>& Curves() const { return _curves; }
    // For clips made in code. False (with the reason) for an unknown property; the clip grows
    // to the curve's last key.
    bool AddCurve(std::string path, std::string property, Curve curve, std::string& error);

    // Poses root and the objects under it at `time`, mapped through the clip's wrap mode.
    // Resolves the paths on every call: players keep a ClipSampler instead.
    void Sample(SceneObject& root, float time) const;

    // Clip time for a play time: clamped (Once), repeated (Loop) or bounced (PingPong).
    static float WrapTime(float time, float length, AnimationWrap wrap);

private:
    std::string _name;
    float _length = 0.0f;
    AnimationWrap _wrap = AnimationWrap::Default;
    std::vector<ClipCurve> _curves;
};

// A clip bound to one object tree: paths and component fields resolved once. Objects added
// under the root later are not seen; bind again for them. The clip must outlive the sampler.
class ClipSampler {
public:
    ClipSampler() = default;
    // Logs a warning for each path or component that is not there when reportMissing.
    ClipSampler(const AnimationClip& clip, SceneObject& root, bool reportMissing = true);

    const AnimationClip* Clip() const { return _clip; }
    // Poses the bound objects at clip time `time` (no wrapping). Targets destroyed since
    // binding are skipped.
    void Apply(float time);

private:
    struct ObjectTrack {
        Ref<SceneObject> target;
        // Curve index per channel up to Active (-1: not animated).
        int channels[static_cast<int>(AnimatedChannel::Field)] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    };
    struct FieldTrack {
        Ref<Component> target;
        const FieldInfo* field = nullptr;
        int curve = -1;
        AnimatedFieldKind kind = AnimatedFieldKind::Unknown;
        bool broken = false;
    };
    void ApplyField(FieldTrack& track, float value);

    const AnimationClip* _clip = nullptr;
    std::vector<ObjectTrack> _objects;
    std::vector<FieldTrack> _fields;
};

}  // namespace engine
