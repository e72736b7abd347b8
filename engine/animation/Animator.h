#pragma once
// Animation parameters, and a small state machine that drives a ClipPlayer from them.
//
// Parameters are declared (content "parameters", or AddParameter in code) and then set and
// read by name or by StringToHash(name); using one that is not declared, or as the wrong
// type, logs one warning per name and does nothing (reads give false / 0). A trigger stays
// set until a transition uses it or ResetTrigger.
//
// Content:
//   {"type": "Animator", "defaultState": "Idle",
//    "parameters": [{"name": "Speed", "type": "Float", "default": 0}, {"name": "Jump", "type": "Trigger"}],
//    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run", "speed": 1.5}],
//    "transitions": [
//      {"from": "Idle", "to": "Run", "condition": {"parameter": "Speed", "op": ">", "value": 0.1}},
//      {"from": "*", "to": "Jump", "condition": {"parameter": "Jump", "op": "trigger"}},
//      {"from": "Jump", "to": "Idle"}]}
// Parameter types: Bool, Float, Int, Trigger. Condition ops: "true", "false" (bools and
// triggers), ">", "<", "==" (numbers), "trigger" (consumes it). A transition without a
// condition is taken once the state's clip has finished. "from": "*" is any state.
// A state's clip is a clip name on the ClipPlayer (`player`, by default the one on this
// object), played at the state's speed. Transitions are checked once a frame, in order; the
// first that holds is taken. With no states the animator only keeps parameters.
//
// On an object with a model (a PoseTarget: engine/render/Model.h) the animator poses the
// model's nodes itself, and blends:
//   {"name": "Move", "parameter": "Speed", "blend": [{"clip": "Walk", "threshold": 0}, {"clip": "Run", "threshold": 1}]},
//   {"name": "Shoot", "clip": "Shoot", "loop": false}
//   transitions: {"from": "*", "to": "Shoot", "duration": 0.1, "condition": {...}}
// A blend state mixes the two clips whose thresholds (ascending) hold the parameter's value
// between them, by how near it is to each, and keeps them in step: both run through the same
// fraction of their length, so a walk and a run blended mid-way put their feet down together.
// States loop unless "loop" is false; a state that does not loop holds its last pose and counts
// as finished there. A transition cross-fades from the old state to the new over "duration"
// seconds (default 0.2; 0 cuts), the old one playing on while it fades out. Far from the main
// camera or off screen, poses are worked out less often (PoseInterval in Animator.cpp); the
// states' clocks, fades and changes are not: a state ends, and its transitions fire, on the same
// frame whether anyone sees the character or not.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;
class ClipPlayer;
class Component;
class PoseTarget;

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

struct AnimatorMotion {
    std::string clip;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    // Pose-driven animators only.
    std::vector<AnimatorMotion> blend;
    std::string blendParameter;
    bool loop = true;
};

enum class AnimatorConditionOp { None, True, False, Greater, Less, Equals, Trigger };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionOp op = AnimatorConditionOp::None;  // None: when the clip has finished
    float value = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // "*" for any state
    std::string to;
    AnimatorCondition condition;
    float duration = 0.2f;  // cross-fade seconds, pose-driven animators only
};

class Animator : public Behaviour {
public:
    static void Reflect(TypeBuilder<Animator>& t);

    // 32-bit FNV-1a of the name's bytes: the same in every run and on every machine.
    static uint32_t StringToHash(std::string_view name);

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    Ref<ClipPlayer> player;

    // False (with a warning) when the name is taken.
    bool AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    bool HasParameter(uint32_t hash) const;

    void SetBool(std::string_view name, bool value);
    void SetBool(uint32_t hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(uint32_t hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(uint32_t hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(uint32_t hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(uint32_t hash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(uint32_t hash) const;
    // The same, for code that drives whichever of its parameters an animator happens to
    // declare (a character's locomotion): an undeclared one is passed over without a warning,
    // and reads false / 0. One look through the parameters, where HasParameter and then SetBool
    // would take two.
    void SetBoolIfDeclared(uint32_t hash, bool value);
    void SetFloatIfDeclared(uint32_t hash, float value);
    bool GetBoolIfDeclared(uint32_t hash) const;
    float GetFloatIfDeclared(uint32_t hash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(uint32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(uint32_t hash);

    // Empty before the first frame or without states.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view name) const { return GetCurrentStateName() == name; }
    // Enters a state now, whatever the transitions say. False (with a warning) if unknown.
    bool Play(std::string_view stateName);

    // How far through its clips the current state is, 0..1 (pose-driven animators).
    float StatePhase() const { return _phase; }
    // True while a transition cross-fades.
    bool IsFading() const { return _from >= 0; }

    // For designer-bound calls ("SetTrigger", "Play" with a name).
    void SetTriggerFromContent(const std::string& name) { SetTrigger(std::string_view(name)); }
    void PlayFromContent(const std::string& stateName) { Play(std::string_view(stateName)); }

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Small, so that a frame's transitions and parameter writes read a line or two of them; the
    // names (for messages only) are kept apart, in _valueNames by the same index.
    struct Value {
        uint32_t hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0.0f;
    };

    void BuildParameters() const;
    Value* Find(uint32_t hash, std::string_view name, AnimatorParameterType wanted, const char* use) const;
    // Find without the warning for a missing parameter: `missing` tells that case apart.
    Value* FindDeclared(uint32_t hash, AnimatorParameterType wanted, const char* use, bool& missing) const;
    void WarnOnce(uint32_t hash, const std::string& message) const;
    // Transitions and blends by index, made once: a frame compares no names and hashes nothing.
    // Compact, so a crowd of animators checks its transitions in a few cache lines each.
    struct Link {
        int from = -2;       // state index; -1 any state; -2 a state that does not exist
        int to = -1;         // -1: a state that does not exist
        int parameter = -1;  // index in _values
        AnimatorConditionOp op = AnimatorConditionOp::None;
        float value = 0.0f;
        float duration = 0.0f;
    };
    void LinkStates();
    bool Holds(const Link& link);
    void Enter(size_t state, float fade = 0.0f);
    void CheckStates();
    PoseTarget* Pose() const;
    // Weights of a state's clips at the parameters' current values (into _weights).
    void MotionWeights(size_t state);
    float StateLength(size_t state);
    void Advance(size_t state, float& phase, float dt);
    void AddState(size_t state, float phase, float weight);
    void UpdatePose();
    int PoseInterval() const;

    mutable std::vector<Value> _values;
    mutable std::vector<std::string> _valueNames;
    mutable std::vector<uint32_t> _warned;
    mutable bool _built = false;
    int _state = -1;
    std::vector<Link> _links;
    // Per state, the links that can leave it, in the transitions' order, side by side: the
    // state's run of _stateLinks starts at _stateLinkStart[state] and ends where the next
    // one's starts. A frame reads only the current state's run, found again when it changes.
    std::vector<Link> _stateLinks;
    std::vector<int> _stateLinkStart;
    int _runState = -1;  // the state _runBegin.._runEnd belong to
    int _runBegin = 0, _runEnd = 0;
    std::vector<int> _blendParameter;  // per state, index in _values
    mutable bool _linked = false;

    PoseTarget* _pose = nullptr;
    Ref<Component> _poseOwner;  // the component _pose is, so a destroyed one is not used
    std::vector<std::vector<int>> _clipIndex;  // per state: its clip, or its blend's clips
    std::vector<float> _weights;
    std::vector<float> _singleClipLength;  // per state: its one clip's length, -1 for others
    float _phase = 0.0f;
    int _from = -1;  // the state fading out
    float _fromPhase = 0.0f;
    float _fade = 0.0f, _fadeDuration = 0.0f;
    int _interval = 1;          // frames between poses, as PoseInterval last said
    bool _posedAtRest = false;  // the pose of a finished one-shot is written and stands
};

}  // namespace engine
