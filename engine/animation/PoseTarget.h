#pragma once
// What an Animator poses when it blends clips itself rather than handing one clip at a time to
// a ClipPlayer: a model's nodes (engine/render/Model.h). The animator sums the clips of its
// current state (and, while it cross-fades, of the state it leaves) with their weights between
// BeginPose and EndPose; EndPose writes the blended pose to the objects.
#include <string_view>

namespace engine {

class PoseTarget {
public:
    virtual ~PoseTarget() = default;
    // -1 when there is no clip of that name.
    virtual int FindPoseClip(std::string_view name) const = 0;
    // Fixed for the target's life: an animator reads it once when it wakes.
    virtual float PoseClipLength(int clip) const = 0;
    virtual void BeginPose() = 0;
    // `time` in seconds within the clip; weights of one pose add up to 1.
    virtual void AddPoseClip(int clip, float time, float weight) = 0;
    virtual void EndPose() = 0;
};

}  // namespace engine
