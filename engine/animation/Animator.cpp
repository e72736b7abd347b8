/*
 * Runs a state machine over named parameters and turns its current state into motion, either by
 * starting a clip on a ClipPlayer or by blending clips on a PoseTarget. Waking builds the
 * parameter table, links names to indices, picks the output and reports names that match nothing.
 * From then on a frame relinks if the parameters changed, tests the current state's transitions,
 * enters at most one new state and then poses. The frame works on indices into _values, states and
 * _clipIndex, so those tables must stay in step with the public lists they were made from.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/AnimatorRecords.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/PoseTarget.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {

// SetTrigger is overloaded, so its bare address would be ambiguous here; the FromContent wrapper
// names a single function that takes a std::string.
void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("player", &Animator::player)
        .Method("SetTrigger", &Animator::SetTriggerFromContent)
        .Method("Play", &Animator::PlayFromContent);
}

uint32_t Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    // Reading the bytes as unsigned keeps those above 127 from being sign-extended, which would
    // change the hash where char is signed. The multiplication wraps at 32 bits by design of the
    // hash. An empty name gives the starting value.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Const, and working on mutable members, so that a getter called before the animator wakes can
// still build the table on demand.
void Animator::BuildParameters() const {
    if (_built) return;
    _built = true;
    _values.clear();
    _valueNames.clear();
    for (const AnimatorParameter& p : parameters) {
        const uint32_t hash = StringToHash(p.name);
        bool taken = false;
        // Only hashes are compared, because lookups see nothing else: a different name with the
        // same hash is turned away as well. The first declaration wins.
        for (const Value& v : _values) taken = taken || v.hash == hash;
        if (taken) {
            Log::Warning("animator parameter \"" + p.name + "\" is declared twice (or its hash is taken)", IsAttached() ? Object().Path() : "");
            continue;
        }
        float value = p.defaultValue;
        // Every type is stored as a float, so defaults are brought into their type's range here:
        // an Int default of 2.6 becomes 3, a Bool default of 0.3 becomes 1.
        if (p.type == AnimatorParameterType::Int) value = std::round(value);
        if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) value = value != 0.0f ? 1.0f : 0.0f;
        // Both lists grow together; FindDeclared uses a value's position to look up its name.
        _values.push_back(Value{hash, p.type, value});
        _valueNames.push_back(p.name);
    }
}

bool Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    // Parameters declared in content must be in the table before the clash check below can see
    // them.
    BuildParameters();
    const uint32_t hash = StringToHash(name);
    for (const Value& v : _values) {
        if (v.hash == hash) {
            Log::Warning("animator parameter \"" + name + "\" already exists", IsAttached() ? Object().Path() : "");
            return false;
        }
    }
    parameters.push_back(AnimatorParameter{name, type, defaultValue});
    // The table is rebuilt right away, the links on the next OnFrame. Relinking lets a transition
    // that named this parameter before it existed find its index.
    _built = false;
    _linked = false;
    BuildParameters();
    return true;
}

bool Animator::HasParameter(uint32_t hash) const {
    BuildParameters();
    for (const Value& v : _values)
        if (v.hash == hash) return true;
    return false;
}

// Keeps one list for all kinds of trouble, keyed by hash alone: a name already reported as missing
// stays quiet if it is later used as the wrong type.
void Animator::WarnOnce(uint32_t hash, const std::string& message) const {
    for (uint32_t w : _warned)
        if (w == hash) return;
    _warned.push_back(hash);
    Log::Warning(message, IsAttached() ? Object().Path() : "");
}

// Has three outcomes: a pointer to the value; null with `missing` false, when the type is wrong
// and a warning has been handled here; null with `missing` true, when nothing has that hash and
// the caller decides whether to speak up.
Animator::Value* Animator::FindDeclared(uint32_t hash, AnimatorParameterType wanted, const char* use, bool& missing) const {
    BuildParameters();
    missing = false;
    for (Value& v : _values) {
        if (v.hash != hash) continue;
        // A trigger may be used as a bool but not the other way round. GetBool can therefore look
        // at a trigger without using it up, and SetBool can raise or clear one.
        const bool flag = wanted == AnimatorParameterType::Bool && v.type == AnimatorParameterType::Trigger;
        if (v.type == wanted || flag) return &v;
        WarnOnce(hash, std::string(use) + ": animator parameter \"" + _valueNames[static_cast<size_t>(&v - _values.data())] + "\" is a " + AnimatorParameterTypeName(v.type) + " parameter, used as " + AnimatorParameterTypeName(wanted));
        return nullptr;
    }
    missing = true;
    return nullptr;
}

Animator::Value* Animator::Find(uint32_t hash, std::string_view name, AnimatorParameterType wanted, const char* use) const {
    bool missing = false;
    if (Value* v = FindDeclared(hash, wanted, use, missing)) return v;
    if (!missing) return nullptr;
    std::string label;
    // The hash overloads pass no name, so the message shows the number instead. "0x", eight digits
    // and the terminator take 11 of the 16 characters.
    if (name.empty()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%08X", hash);
        label = std::string("with hash ") + buffer;
    } else {
        label = "\"" + std::string(name) + "\"";
    }
    WarnOnce(hash, std::string(use) + ": the animator has no parameter " + label);
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(StringToHash(name), name, AnimatorParameterType::Bool, "SetBool")) v->value = value ? 1.0f : 0.0f;
}
void Animator::SetBool(uint32_t hash, bool value) {
    if (Value* v = Find(hash, {}, AnimatorParameterType::Bool, "SetBool")) v->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(StringToHash(name), name, AnimatorParameterType::Bool, "GetBool");
    return v && v->value != 0.0f;
}
bool Animator::GetBool(uint32_t hash) const {
    const Value* v = Find(hash, {}, AnimatorParameterType::Bool, "GetBool");
    return v && v->value != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(StringToHash(name), name, AnimatorParameterType::Float, "SetFloat")) v->value = value;
}
void Animator::SetFloat(uint32_t hash, float value) {
    if (Value* v = Find(hash, {}, AnimatorParameterType::Float, "SetFloat")) v->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(StringToHash(name), name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->value : 0.0f;
}
float Animator::GetFloat(uint32_t hash) const {
    const Value* v = Find(hash, {}, AnimatorParameterType::Float, "GetFloat");
    return v ? v->value : 0.0f;
}
// In the IfDeclared family `missing` is dropped on purpose, which silences only the undeclared
// case; a parameter of the wrong type still gets its one warning.
void Animator::SetBoolIfDeclared(uint32_t hash, bool value) {
    bool missing = false;
    if (Value* v = FindDeclared(hash, AnimatorParameterType::Bool, "SetBool", missing)) v->value = value ? 1.0f : 0.0f;
}
void Animator::SetFloatIfDeclared(uint32_t hash, float value) {
    bool missing = false;
    if (Value* v = FindDeclared(hash, AnimatorParameterType::Float, "SetFloat", missing)) v->value = value;
}
bool Animator::GetBoolIfDeclared(uint32_t hash) const {
    bool missing = false;
    const Value* v = FindDeclared(hash, AnimatorParameterType::Bool, "GetBool", missing);
    return v && v->value != 0.0f;
}
float Animator::GetFloatIfDeclared(uint32_t hash) const {
    bool missing = false;
    const Value* v = FindDeclared(hash, AnimatorParameterType::Float, "GetFloat", missing);
    return v ? v->value : 0.0f;
}
// The number lives in a float, so integers up to 16777216 in size read back exactly.
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(StringToHash(name), name, AnimatorParameterType::Int, "SetInteger")) v->value = static_cast<float>(value);
}
void Animator::SetInteger(uint32_t hash, int value) {
    if (Value* v = Find(hash, {}, AnimatorParameterType::Int, "SetInteger")) v->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(StringToHash(name), name, AnimatorParameterType::Int, "GetInteger");
    return v ? static_cast<int>(v->value) : 0;
}
int Animator::GetInteger(uint32_t hash) const {
    const Value* v = Find(hash, {}, AnimatorParameterType::Int, "GetInteger");
    return v ? static_cast<int>(v->value) : 0;
}
// A trigger is a flag, not a counter: setting it twice before a transition uses it fires one
// transition.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(StringToHash(name), name, AnimatorParameterType::Trigger, "SetTrigger")) v->value = 1.0f;
}
void Animator::SetTrigger(uint32_t hash) {
    if (Value* v = Find(hash, {}, AnimatorParameterType::Trigger, "SetTrigger")) v->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(StringToHash(name), name, AnimatorParameterType::Trigger, "ResetTrigger")) v->value = 0.0f;
}
void Animator::ResetTrigger(uint32_t hash) {
    if (Value* v = Find(hash, {}, AnimatorParameterType::Trigger, "ResetTrigger")) v->value = 0.0f;
}

const std::string& Animator::GetCurrentStateName() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string none;
    return _state >= 0 && static_cast<size_t>(_state) < states.size() ? states[static_cast<size_t>(_state)].name : none;
}

bool Animator::Play(std::string_view stateName) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            // No fade is passed, so this cuts, ending a running cross-fade too. Playing the
            // current state starts it again.
            Enter(i);
            return true;
        }
    }
    Log::Warning("the animator has no state \"" + std::string(stateName) + "\"", IsAttached() ? Object().Path() : "");
    return false;
}

// Makes a state current and starts its motion. With a pose target it only sets the clocks, and
// UpdatePose does the rest; otherwise it hands the clip to the ClipPlayer, where fades do not
// apply.
void Animator::Enter(size_t index, float fade) {
    if (_pose && Pose()) {
        // A state has just one phase, so it cannot fade into itself and restarts instead. Only two
        // states are ever mixed: a transition taken in mid-fade makes the current state the
        // outgoing one and drops the older.
        if (fade > 0.0f && _state >= 0 && static_cast<size_t>(_state) != index) {
            _from = _state;
            _fromPhase = _phase;
            _fade = 0.0f;
            _fadeDuration = fade;
        } else {
            _from = -1;
        }
        _state = static_cast<int>(index);
        // A state with negative speed runs from its end towards 0.
        _phase = states[index].speed < 0.0f ? 1.0f : 0.0f;
        _posedAtRest = false;
        return;
    }
    _state = static_cast<int>(index);
    const AnimatorState& s = states[index];
    ClipPlayer* p = player.Get();
    // A state without a clip leaves the player as it was, so a transition without a condition then
    // waits for whatever is still playing.
    if (!p || s.clip.empty()) return;
    p->speed = s.speed;
    p->Play(std::string_view(s.clip));
}

PoseTarget* Animator::Pose() const { return _poseOwner ? _pose : nullptr; }

// Names that do not match anything are content mistakes: say so once, when the animator wakes.
void Animator::CheckStates() {
    auto hasState = [&](const std::string& name) {
        for (const AnimatorState& s : states)
            if (s.name == name) return true;
        return false;
    };
    const std::string where = Object().Path();
    if (!defaultState.empty() && !hasState(defaultState)) Log::Error("animator default state \"" + defaultState + "\" does not exist", where);
    for (const AnimatorTransition& t : transitions) {
        if (t.from != "*" && !hasState(t.from)) Log::Error("animator transition from unknown state \"" + t.from + "\"", where);
        if (!hasState(t.to)) Log::Error("animator transition to unknown state \"" + t.to + "\"", where);
        if (t.condition.op != AnimatorConditionOp::None && !HasParameter(t.condition.parameter))
            Log::Error("animator transition " + t.from + " -> " + t.to + " tests unknown parameter \"" + t.condition.parameter + "\"", where);
    }
    if (PoseTarget* pose = Pose()) {
        // The per-state tables below are sized from `states` at this point and indexed unchecked
        // while posing, so a posed animator's state list must not grow afterwards.
        _clipIndex.assign(states.size(), {});
        size_t most = 1;
        for (size_t i = 0; i < states.size(); ++i) {
            const AnimatorState& s = states[i];
            // A clip that is not found still takes its place, as a negative index, so that entry i
            // keeps matching blend motion i and its weight.
            auto resolve = [&](const std::string& clip) {
                const int index = pose->FindPoseClip(clip);
                if (index < 0) Log::Error("animator state \"" + s.name + "\": the model has no clip \"" + clip + "\"", where);
                _clipIndex[i].push_back(index);
            };
            // When a state gives both a blend and a clip, the blend is used.
            if (!s.blend.empty()) {
                for (const AnimatorMotion& m : s.blend) resolve(m.clip);
                if (!HasParameter(s.blendParameter))
                    Log::Error("animator state \"" + s.name + "\" blends by unknown parameter \"" + s.blendParameter + "\"", where);
            } else if (!s.clip.empty()) {
                resolve(s.clip);
            }
            most = std::max(most, _clipIndex[i].size());
        }
        // Scratch space shared by all states, as wide as the largest: states with 1, 3 and 2 clips
        // need 3 weights.
        _weights.assign(most, 0.0f);
        // Clip lengths stand for the target's life (PoseTarget): a one-clip state's is read here
        // once rather than through the target every frame. A missing clip lasts 0.
        _singleClipLength.assign(states.size(), -1.0f);
        // A blend of a single motion counts as one clip here. States with several clips, or none,
        // keep -1 and go the long way in StateLength.
        for (size_t i = 0; i < states.size(); ++i)
            if (_clipIndex[i].size() == 1) _singleClipLength[i] = _clipIndex[i][0] < 0 ? 0.0f : pose->PoseClipLength(_clipIndex[i][0]);
        return;
    }
    ClipPlayer* p = player.Get();
    for (const AnimatorState& s : states) {
        if (s.clip.empty()) continue;
        if (!p) {
            Log::Error("animator state \"" + s.name + "\" plays a clip, but there is no ClipPlayer", where);
            // The missing player concerns every state with a clip, so one message is enough.
            break;
        }
        if (!p->FindClip(s.clip)) Log::Error("animator state \"" + s.name + "\": the ClipPlayer has no clip \"" + s.clip + "\"", where);
    }
}

void Animator::OnWake() {
    BuildParameters();
    LinkStates();
    if (!player) player.Reset(Object().GetComponent<ClipPlayer>());
    if (!player) {
        // A ClipPlayer, assigned or found on the object, takes precedence; a pose target is looked
        // for only without one. The first matching component is used, and the cast is dynamic
        // because PoseTarget is an interface beside Component.
        for (const auto& c : Object().Components()) {
            if (auto* pose = dynamic_cast<PoseTarget*>(c.get())) {
                _pose = pose;
                _poseOwner.Reset(c.get());
                break;
            }
        }
    }
    // Has to come last: it needs the output chosen above to look up clips, and fills the tables
    // that posing reads.
    CheckStates();
}

void Animator::OnFirstFrame() {
    // A state entered by Play before the first frame is kept.
    if (_state >= 0 || states.empty()) return;
    // Stands when defaultState is empty or matches nothing.
    size_t start = 0;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == defaultState) start = i;
    Enter(start);
}

// Turns the names in transitions and blends into indices and sorts the links by the state they
// leave. Must run again whenever the parameter table is rebuilt, which OnFrame sees to.
void Animator::LinkStates() {
    BuildParameters();
    _linked = true;
    auto stateIndex = [&](const std::string& name) {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        return -1;
    };
    auto parameterIndex = [&](const std::string& name) {
        const uint32_t hash = StringToHash(name);
        for (size_t i = 0; i < _values.size(); ++i)
            if (_values[i].hash == hash) return static_cast<int>(i);
        return -1;
    };
    _links.assign(transitions.size(), Link{});
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        Link& l = _links[i];
        l.from = t.from == "*" ? -1 : stateIndex(t.from);
        // stateIndex also answers -1 for a name it cannot find, which would read as "any state".
        // Changing it to -2 keeps a misspelt source from matching everywhere.
        if (l.from == -1 && t.from != "*") l.from = -2;
        l.to = stateIndex(t.to);
        l.parameter = t.condition.op == AnimatorConditionOp::None ? -1 : parameterIndex(t.condition.parameter);
        l.op = t.condition.op;
        l.value = t.condition.value;
        l.duration = t.duration;
    }
    // Which links each state can leave by: those from it, and those from any state that lead
    // elsewhere (an any-state transition does not restart its own target).
    _stateLinks.clear();
    // One entry more than there are states, so that the last run has an end too. With three states
    // and the links 0 to 1, any to 2, and 2 to 0, the runs hold 2, 1 and 1 links and the starts
    // are 0, 2, 3, 4.
    _stateLinkStart.assign(states.size() + 1, 0);
    for (size_t s = 0; s < states.size(); ++s) {
        _stateLinkStart[s] = static_cast<int>(_stateLinks.size());
        for (size_t i = 0; i < _links.size(); ++i) {
            const Link& l = _links[i];
            if (l.from == static_cast<int>(s) || (l.from == -1 && l.to != static_cast<int>(s))) _stateLinks.push_back(l);
        }
    }
    _stateLinkStart[states.size()] = static_cast<int>(_stateLinks.size());
    // The runs may have moved, so OnFrame has to look up the current one again.
    _runState = -1;
    _blendParameter.assign(states.size(), -1);
    for (size_t i = 0; i < states.size(); ++i)
        if (!states[i].blend.empty()) _blendParameter[i] = parameterIndex(states[i].blendParameter);
}

// More than a test: a trigger that holds is cleared here. Call it only on a link that will be
// acted on if it returns true.
bool Animator::Holds(const Link& link) {
    if (link.op == AnimatorConditionOp::None) {
        if (Pose()) {
            const AnimatorState& s = states[static_cast<size_t>(_state)];
            // A looping state never counts as finished, so a transition without a condition cannot
            // leave it.
            return !s.loop && (s.speed < 0.0f ? _phase <= 0.0f : _phase >= 1.0f);
        }
        const ClipPlayer* p = player.Get();
        // Without a player there is nothing to wait for, and the transition holds at once.
        return !p || !p->IsPlaying();
    }
    if (link.parameter < 0) return false;  // reported when the animator woke
    Value* v = &_values[static_cast<size_t>(link.parameter)];
    // The parameter's type is not looked at, only its number: True holds for a Float of 0.2.
    switch (link.op) {
        case AnimatorConditionOp::True: return v->value != 0.0f;
        case AnimatorConditionOp::False: return v->value == 0.0f;
        case AnimatorConditionOp::Greater: return v->value > link.value;
        case AnimatorConditionOp::Less: return v->value < link.value;
        // The tolerance absorbs small rounding differences. Between values above 16, neighbouring
        // floats lie further apart than this, so there only an exact match passes.
        case AnimatorConditionOp::Equals: return std::fabs(v->value - link.value) <= 1e-6f;
        case AnimatorConditionOp::Trigger:
            if (v->value == 0.0f) return false;
            v->value = 0.0f;  // used up by this transition
            return true;
        case AnimatorConditionOp::None: break;
    }
    return false;
}

// Fills the first n entries of _weights, which add up to 1 when the state has clips; entries
// beyond n are left over from other states and must not be read.
void Animator::MotionWeights(size_t state) {
    const AnimatorState& s = states[state];
    const size_t n = _clipIndex[state].size();
    for (size_t i = 0; i < n; ++i) _weights[i] = 0.0f;
    if (n == 0) return;
    if (s.blend.empty() || n == 1) {
        _weights[0] = 1.0f;
        return;
    }
    const int parameter = state < _blendParameter.size() ? _blendParameter[state] : -1;
    // A blend whose parameter is unknown is worked out as if the value were 0.
    const float value = parameter >= 0 ? _values[static_cast<size_t>(parameter)].value : 0.0f;
    if (value <= s.blend.front().threshold) {
        _weights[0] = 1.0f;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const float lo = s.blend[i].threshold, hi = s.blend[i + 1].threshold;
        // With thresholds 0, 1, 3 and a value of 1.5 the second pair matches: t = (1.5 - 1) / 2 =
        // 0.25, giving weights 0, 0.75, 0.25. While thresholds ascend, two equal ones cannot
        // divide by zero, since a value below them was already caught by an earlier test.
        if (value < hi) {
            const float t = (value - lo) / (hi - lo);
            _weights[i] = 1.0f - t;
            _weights[i + 1] = t;
            return;
        }
    }
    // At or beyond the last threshold the last clip plays alone.
    _weights[n - 1] = 1.0f;
}

// Seconds one pass of the state takes now. A blend's length is the weighted mean of its clips, so
// it shifts with the parameter: 1.0 s and 0.6 s mixed evenly last 0.8 s.
float Animator::StateLength(size_t state) {
    // Most states play one clip: its length, with no weights to work out.
    if (_singleClipLength[state] >= 0.0f) return _singleClipLength[state];
    MotionWeights(state);
    float length = 0.0f;
    for (size_t i = 0; i < _clipIndex[state].size(); ++i) length += _weights[i] * _pose->PoseClipLength(_clipIndex[state][i]);
    return length;
}

// Phase is a fraction of the state's length, not seconds: 0.1 s at speed 1.5 through a 2 s state
// adds 0.075.
void Animator::Advance(size_t state, float& phase, float dt) {
    const AnimatorState& s = states[state];
    const float length = StateLength(state);
    if (length <= 0.0f) {
        // A state without length is finished at once, which avoids the division below and lets a
        // one-shot's follow-up transition fire.
        phase = s.speed < 0.0f ? 0.0f : 1.0f;
        return;
    }
    phase += dt * s.speed / length;
    // Subtracting the floor wraps in both directions: 1.05 becomes 0.05, and -0.1 in a reversed
    // state becomes 0.9.
    if (s.loop) phase -= std::floor(phase);
    else phase = std::clamp(phase, 0.0f, 1.0f);
}

void Animator::AddState(size_t state, float phase, float weight) {
    // Worked out again although StateLength may have done it, because during a fade both states
    // write to the same _weights.
    MotionWeights(state);
    for (size_t i = 0; i < _clipIndex[state].size(); ++i) {
        const int clip = _clipIndex[state][i];
        if (_weights[i] <= 0.0f || clip < 0) continue;
        // The shared phase becomes a time of each clip's own: phase 0.5 is 0.5 s into a 1.0 s clip
        // and 0.3 s into a 0.6 s one. This keeps blended clips in step.
        _pose->AddPoseClip(clip, phase * _pose->PoseClipLength(clip), weight * _weights[i]);
    }
}

// How often a pose is worked out, by where the animated object is seen from: every frame near the
// main camera, every second frame beyond 15 m, every fourth beyond 30 m, every eighth beyond 60 m
// or off screen (where only a shadow might show it), every sixteenth off screen beyond 30 m. A
// crowd of robots then costs what the few in front of the player cost; the far ones, a few
// pixels tall, move at 4 to 15 poses a second, which no one sees. Staggered by object, so the
// work spreads evenly over the frames. Without a main camera (tests, tools) every frame.
int Animator::PoseInterval() const {
    struct MainView {
        long long frame = -1;
        bool found = false;
        Matrix4 viewProj;
        Vector3 eye;
    };
    // Shared by all animators and refreshed by the first to ask in a frame, so a crowd costs one
    // camera lookup per frame.
    static MainView view;
    if (view.frame != Time::FrameCount()) {
        view.frame = Time::FrameCount();
        const Camera* camera = Camera::Main();
        view.found = camera != nullptr;
        if (camera) {
            view.viewProj = camera->ViewProjectionMatrix(Screen::Aspect());
            view.eye = camera->GetTransform().Position();
        }
    }
    if (!view.found) return 1;
    const Vector3 p = GetTransform().Position();
    const Vector4 clip = view.viewProj * Vector4(p, 1.0f);
    // Only the object's origin is tested, so the edges are widened by 30 percent to count a body
    // that reaches into view. A w of 0 or less lies behind the camera.
    const bool onScreen = clip.w > 0.0f && std::fabs(clip.x) <= clip.w * 1.3f && std::fabs(clip.y) <= clip.w * 1.3f;
    // Squared, to spare a square root. At 50 m, 2500 lies between 900 and 3600: every fourth frame
    // in view, every sixteenth out of it.
    const float d2 = (p - view.eye).SqrMagnitude();
    if (!onScreen) return d2 > 30.0f * 30.0f ? 16 : 8;
    if (d2 > 60.0f * 60.0f) return 8;
    if (d2 > 30.0f * 30.0f) return 4;
    return d2 > 15.0f * 15.0f ? 2 : 1;
}

void Animator::UpdatePose() {
    if (_state < 0) return;
    // A state that has come to rest on its last pose and is not fading: the pose stands.
    const AnimatorState& now = states[static_cast<size_t>(_state)];
    auto atEnd = [&] { return now.speed < 0.0f ? _phase <= 0.0f : _phase >= 1.0f; };
    if (_from < 0 && !now.loop && _posedAtRest && atEnd()) return;

    // The clocks run every frame, seen or not: what the transitions read does not depend on
    // where the camera looks.
    const float dt = Time::DeltaTime();
    Advance(static_cast<size_t>(_state), _phase, dt);
    float weight = 1.0f;
    if (_from >= 0) {
        Advance(static_cast<size_t>(_from), _fromPhase, dt);
        _fade += dt;
        if (_fade >= _fadeDuration) _from = -1;
        else weight = _fade / _fadeDuration;
    }
    // Read after the clocks and the fade have moved, so the frame that ends either one can already
    // write the resting pose.
    const bool atRest = _from < 0 && !now.loop && atEnd();

    // Where the object is seen from changes slowly: near ones look every frame, the others on
    // their own pose frames (a multiple of every shorter interval, so one that has come nearer
    // poses at once).
    const long long slot = Time::FrameCount() + static_cast<long long>(InstanceId());
    if (_interval <= 2 || slot % _interval == 0) _interval = PoseInterval();
    // The last pose of a one-shot is written at once: it then stands.
    if (!atRest && _interval > 1 && slot % _interval != 0) return;
    _pose->BeginPose();
    AddState(static_cast<size_t>(_state), _phase, weight);
    if (_from >= 0) AddState(static_cast<size_t>(_from), _fromPhase, 1.0f - weight);
    _pose->EndPose();
    // Set only after the pose is written; a frame that returned above leaves the flag as it was.
    _posedAtRest = atRest;
}

void Animator::OnFrame() {
    if (states.empty()) return;
    // Also covers an animator whose states were filled in after its first frame had passed with
    // none.
    if (_state < 0) OnFirstFrame();
    // Must precede the tests below, since Holds uses link.parameter as a direct index into
    // _values.
    if (!_linked || !_built) LinkStates();
    if (_runState != _state) {
        _runState = _state;
        // A state beyond the linked table gets an empty run rather than a read past its end.
        const bool known = _state >= 0 && static_cast<size_t>(_state) + 1 < _stateLinkStart.size();
        _runBegin = known ? _stateLinkStart[static_cast<size_t>(_state)] : 0;
        _runEnd = known ? _stateLinkStart[static_cast<size_t>(_state) + 1] : 0;
    }
    for (int i = _runBegin; i < _runEnd; ++i) {
        const Link& l = _stateLinks[static_cast<size_t>(i)];
        if (!Holds(l)) continue;
        if (l.to >= 0) Enter(static_cast<size_t>(l.to), l.duration);
        // At most one transition is taken per frame; the new state's own links are first tested on
        // the next one.
        break;
    }
    // Comes after the transitions, so a state entered this frame already advances in it.
    if (Pose()) UpdatePose();
}

}  // namespace engine
