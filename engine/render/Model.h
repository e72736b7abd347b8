#pragma once
// Places a model file (ModelAsset, a .glb) in the scene:
//   {"type": "Model", "asset": "models/characters/robot.glb", "clip": "Idle"}
//
// On wake the model's node hierarchy is made as children of this object, named as in the file
// (so attachment points are found by path or by FindNode: "Muzzle", "Eye", "Seat", ...), with a
// MeshRenderer on each node that has a mesh (a SkinnedMeshRenderer where it is skinned) using
// the file's materials. Colliders are not made: they stay the designers' own.
//
// Animation: an Animator on the same object poses the model through its states (Animator.h).
// Without one, `clip` (when set) plays by itself from the first frame, looping unless `loop` is
// off; Play / Stop start and stop clips from code or designer-bound calls.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/NodeClip.h"
#include "engine/animation/PoseTarget.h"
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;
class ModelAsset;
class SceneObject;

class Model : public Behaviour, public PoseTarget {
public:
    static void Reflect(TypeBuilder<Model>& t);

    // The node objects under this one, by the node's name (the first of that name); nullptr when
    // there is none or before wake.
    SceneObject* FindNode(std::string_view name) const;
    SceneObject* Node(size_t index) const;
    size_t NodeCount() const { return _nodes.size(); }
    const std::shared_ptr<ModelAsset>& Asset() const { return _asset; }

    // Plays the clip of that name from its start; false (with a warning) when there is none.
    bool Play(std::string_view clipName);
    void PlayFromContent(const std::string& clipName) { Play(std::string_view(clipName)); }
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }

    int FindPoseClip(std::string_view name) const override;
    float PoseClipLength(int clip) const override;
    void BeginPose() override;
    void AddPoseClip(int clip, float time, float weight) override;
    void EndPose() override;

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Instantiate();

    std::shared_ptr<ModelAsset> _asset;
    std::string _clip;
    bool _loop = true;
    float _speed = 1.0f;
    bool _castShadows = true;
    bool _receiveShadows = true;

    std::vector<Ref<SceneObject>> _nodes;
    std::vector<int> _animated;  // the nodes some clip moves: the only ones a pose writes
    PoseBlender _blender;
    bool _driven = false;  // an Animator poses the model
    bool _playing = false;
    int _playingClip = -1;
    float _time = 0.0f;
};

}  // namespace engine
