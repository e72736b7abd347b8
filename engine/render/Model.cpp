/*
 * Turns a model asset into scene objects and poses them from its clips. Waking builds the
 * hierarchy once; _nodes runs parallel to the asset's node list, so one index names a node in both
 * and in the blender. A pose is made by BeginPose, then AddPoseClip, then EndPose, which writes
 * the transforms. OnFirstFrame finds out whether an Animator is in charge; if not, Play and
 * OnFrame run that sequence here.
 */
#include "engine/render/Model.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/content/ModelAsset.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void Model::Reflect(TypeBuilder<Model>& t) {
    t.Field("asset", &Model::_asset)
        .Field("clip", &Model::_clip)
        .Field("loop", &Model::_loop)
        .Field("speed", &Model::_speed)
        .Field("castShadows", &Model::_castShadows)
        .Field("receiveShadows", &Model::_receiveShadows)
        .Method("Play", &Model::PlayFromContent)
        .Method("Stop", &Model::Stop);
}

SceneObject* Model::FindNode(std::string_view name) const {
    if (!_asset) return nullptr;
    for (size_t i = 0; i < _nodes.size() && i < _asset->Nodes().size(); ++i)
        if (_asset->Nodes()[i].name == name) return _nodes[i].Get();
    return nullptr;
}

SceneObject* Model::Node(size_t index) const { return index < _nodes.size() ? _nodes[index].Get() : nullptr; }

void Model::OnWake() { Instantiate(); }

void Model::Instantiate() {
    // Existing entries mean the tree was already built; a second pass would double it.
    if (!_asset || !_nodes.empty()) return;
    const auto& nodes = _asset->Nodes();
    _nodes.resize(nodes.size());
    _blender.Resize(nodes.size());
    // Parents before children: walk from the roots.
    std::vector<int> stack(_asset->Roots().rbegin(), _asset->Roots().rend());
    // Roots and children are pushed in reverse so that they come off in file order: roots {0, 4},
    // where 0 has children {1, 2}, are made as 0, 1, 2, 4.
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const ModelNode& n = nodes[static_cast<size_t>(i)];
        SceneObject* parent = n.parent >= 0 ? _nodes[static_cast<size_t>(n.parent)].Get() : &Object();
        if (!parent) continue;  // its parent was not part of the scene the file shows
        SceneObject* o = SceneObject::Create(n.name, parent);
        Transform& t = o->GetTransform();
        t.SetLocalPosition(n.rest.position);
        t.SetLocalRotation(n.rest.rotation);
        t.SetLocalScale(n.rest.scale);
        // Recorded before the children are pushed, because they look up their parent here.
        _nodes[static_cast<size_t>(i)].Reset(o);
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) stack.push_back(*c);
    }
    // The flags make a node appear once in _animated, however many channels and clips move it.
    std::vector<bool> moved(nodes.size(), false);
    for (const NodeClip& clip : _asset->Clips())
        for (const NodeChannel& c : clip.Channels()) moved[static_cast<size_t>(c.node)] = true;
    for (size_t i = 0; i < moved.size(); ++i)
        if (moved[i]) _animated.push_back(static_cast<int>(i));
    // Renderers once every node exists: a skin's joints may sit anywhere in the tree.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& n = nodes[i];
        SceneObject* o = _nodes[i].Get();
        if (!o || n.mesh < 0) continue;
        const ModelMesh& mesh = _asset->Meshes()[static_cast<size_t>(n.mesh)];
        MeshRenderer* r = nullptr;
        if (n.skin >= 0 && mesh.mesh->IsSkinned()) {
            const ModelSkin& skin = _asset->Skins()[static_cast<size_t>(n.skin)];
            auto* s = o->AddComponent<SkinnedMeshRenderer>();
            // Bones keep the order of skin.joints, which the vertices' joint indices refer to, so
            // a joint without an object stays as an empty entry instead of shifting the rest.
            for (int j : skin.joints) s->bones.emplace_back(_nodes[static_cast<size_t>(j)].Get());
            s->bindposes = skin.inverseBind;
            s->boundsMin = skin.boundsMin;
            s->boundsMax = skin.boundsMax;
            s->hasBounds = skin.hasBounds;
            r = s;
        } else {
            r = o->AddComponent<MeshRenderer>();
        }
        r->mesh = mesh.mesh;
        r->sharedMaterials = mesh.materials;
        r->castShadows = _castShadows;
        r->receiveShadows = _receiveShadows;
    }
}

void Model::OnFirstFrame() {
    const Animator* animator = Object().GetComponent<Animator>();
    _driven = animator && !animator->states.empty();
    // An Animator without states does not count as driving, and a clip that code started before
    // this frame is left running.
    if (!_driven && !_clip.empty() && !_playing) Play(_clip);
}

bool Model::Play(std::string_view clipName) {
    const int clip = FindPoseClip(clipName);
    if (clip < 0) {
        Log::Warning("the model has no clip \"" + std::string(clipName) + "\"", IsAttached() ? Object().Path() : "");
        return false;
    }
    _playingClip = clip;
    _time = 0.0f;
    _playing = true;
    ResumeFrameHook();
    // The start pose is written at once, so the former pose does not linger until the next
    // OnFrame.
    BeginPose();
    AddPoseClip(clip, 0.0f, 1.0f);
    EndPose();
    return true;
}

void Model::OnFrame() {
    if (!_playing || _driven || _playingClip < 0) {
        PauseFrameHook();  // until Play: a crowd's animator-driven models would each be visited for nothing
        return;
    }
    const float length = PoseClipLength(_playingClip);
    _time += Time::DeltaTime() * _speed;
    float t = _time;
    if (_loop && length > 0.0f) {
        // With length 2, a time of 4.5 samples 0.5. fmod keeps the sign, so when speed is negative
        // -0.5 becomes 1.5. A length of 0 takes the other branch, as fmod by 0 gives no number.
        t = std::fmod(_time, length);
        if (t < 0.0f) t += length;
    } else if (_time >= length || _time <= 0.0f) {
        // The end pose is still written below; the frame hook is paused on the next call.
        t = _time >= length ? length : 0.0f;
        _playing = false;
    }
    BeginPose();
    AddPoseClip(_playingClip, t, 1.0f);
    EndPose();
}

int Model::FindPoseClip(std::string_view name) const { return _asset ? _asset->FindClip(name) : -1; }

float Model::PoseClipLength(int clip) const {
    if (!_asset || clip < 0 || static_cast<size_t>(clip) >= _asset->Clips().size()) return 0.0f;
    return _asset->Clips()[static_cast<size_t>(clip)].Length();
}

void Model::BeginPose() { _blender.Begin(); }

void Model::AddPoseClip(int clip, float time, float weight) {
    if (!_asset || clip < 0 || static_cast<size_t>(clip) >= _asset->Clips().size()) return;
    _asset->Clips()[static_cast<size_t>(clip)].Sample(time, weight, _blender);
}

void Model::EndPose() {
    if (!_asset) return;
    const auto& nodes = _asset->Nodes();
    for (const int i : _animated) {
        // Nodes untouched by this pose keep the transform they have.
        if (!_blender.Touched(i)) continue;
        SceneObject* o = _nodes[static_cast<size_t>(i)].Get();
        if (!o) continue;
        const NodePose p = _blender.Result(i, nodes[static_cast<size_t>(i)].rest);
        Transform& t = o->GetTransform();
        t.SetLocalPosition(p.position);
        t.SetLocalRotation(p.rotation);
        t.SetLocalScale(p.scale);
    }
}

}  // namespace engine
