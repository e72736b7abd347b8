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

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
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
    void SetTrigger(std::string_view name);
    void SetTrigger(uint32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(uint32_t hash);

    // Empty before the first frame or without states.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view name) const { return GetCurrentStateName() == name; }
    // Enters a state now, whatever the transitions say. False (with a warning) if unknown.
    bool Play(std::string_view stateName);

    // For designer-bound calls ("SetTrigger", "Play" with a name).
    void SetTriggerFromContent(const std::string& name) { SetTrigger(std::string_view(name)); }
    void PlayFromContent(const std::string& stateName) { Play(std::string_view(stateName)); }

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    struct Value {
        std::string name;
        uint32_t hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0.0f;
    };

    void BuildParameters() const;
    Value* Find(uint32_t hash, std::string_view name, AnimatorParameterType wanted, const char* use) const;
    void WarnOnce(uint32_t hash, const std::string& message) const;
    bool Holds(const AnimatorTransition& t);
    void Enter(size_t state);
    void CheckStates();

    mutable std::vector<Value> _values;
    mutable std::vector<uint32_t> _warned;
    mutable bool _built = false;
    int _state = -1;
};

}  // namespace engine
