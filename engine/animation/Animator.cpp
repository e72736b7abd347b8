#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

struct OpName {
    const char* name;
    AnimatorConditionOp op;
};
constexpr OpName OPS[] = {{"true", AnimatorConditionOp::True},     {"false", AnimatorConditionOp::False},
                          {">", AnimatorConditionOp::Greater},     {"<", AnimatorConditionOp::Less},
                          {"==", AnimatorConditionOp::Equals},     {"trigger", AnimatorConditionOp::Trigger}};

void CheckKeys(const JsonValue& v, LoadContext& ctx, std::initializer_list<const char*> allowed, const char* what) {
    if (!v.IsObject()) ctx.Fail(v, std::string("expected ") + what);
    for (const auto& [key, value] : v.Members()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) ctx.Fail(value, "unknown property \"" + key + "\" in " + what);
    }
}

const std::string& NeedString(const JsonValue& v, const JsonValue& owner, const char* key, LoadContext& ctx) {
    const JsonValue& s = v.Get(key);
    if (!s.IsString() || s.AsString().empty()) ctx.Fail(s.IsNull() ? owner : s, std::string("expected a \"") + key + "\" text");
    return s.AsString();
}

}  // namespace

template <>
struct FieldCodec<AnimatorParameter> {
    static void Read(AnimatorParameter& out, const JsonValue& v, LoadContext& ctx) {
        CheckKeys(v, ctx, {"name", "type", "default"}, "a parameter {\"name\", \"type\", \"default\"}");
        out.name = NeedString(v, v, "name", ctx);
        const std::string& type = NeedString(v, v, "type", ctx);
        if (type == "Bool") {
            out.type = AnimatorParameterType::Bool;
        } else if (type == "Float") {
            out.type = AnimatorParameterType::Float;
        } else if (type == "Int") {
            out.type = AnimatorParameterType::Int;
        } else if (type == "Trigger") {
            out.type = AnimatorParameterType::Trigger;
        } else {
            ctx.Fail(v.Get("type"), "unknown parameter type \"" + type + "\" (expected Bool, Float, Int or Trigger)");
        }
        out.defaultValue = 0.0f;
        if (const JsonValue* d = v.Find("default")) {
            const bool flag = out.type == AnimatorParameterType::Bool || out.type == AnimatorParameterType::Trigger;
            if (flag) {
                if (!d->IsBool()) ctx.Fail(*d, "expected true or false");
                out.defaultValue = d->AsBool() ? 1.0f : 0.0f;
            } else {
                if (!d->IsNumber() || (out.type == AnimatorParameterType::Int && !d->IsInteger()))
                    ctx.Fail(*d, out.type == AnimatorParameterType::Int ? "expected a whole number" : "expected a number");
                out.defaultValue = static_cast<float>(d->AsNumber());
            }
        }
    }
    static JsonValue Write(const AnimatorParameter& p) {
        JsonValue o = JsonValue::MakeObject();
        o.Set("name", JsonValue::MakeString(p.name));
        o.Set("type", JsonValue::MakeString(TypeName(p.type)));
        o.Set("default", JsonValue::MakeNumber(p.defaultValue));
        return o;
    }
};

template <>
struct FieldCodec<AnimatorState> {
    static void Read(AnimatorState& out, const JsonValue& v, LoadContext& ctx) {
        CheckKeys(v, ctx, {"name", "clip", "speed", "blend", "parameter", "loop"},
                  "a state {\"name\", \"clip\", \"speed\", \"blend\", \"parameter\", \"loop\"}");
        out.name = NeedString(v, v, "name", ctx);
        const JsonValue& clip = v.Get("clip");
        if (!clip.IsNull() && !clip.IsString()) ctx.Fail(clip, "expected the name of a clip");
        out.clip = clip.IsString() ? clip.AsString() : "";
        out.speed = 1.0f;
        if (const JsonValue* s = v.Find("speed")) {
            if (!s->IsNumber()) ctx.Fail(*s, "expected a number");
            out.speed = static_cast<float>(s->AsNumber());
        }
        out.loop = true;
        if (const JsonValue* l = v.Find("loop")) {
            if (!l->IsBool()) ctx.Fail(*l, "expected true or false");
            out.loop = l->AsBool();
        }
        out.blend.clear();
        out.blendParameter.clear();
        if (const JsonValue* b = v.Find("blend")) {
            if (!out.clip.empty()) ctx.Fail(*b, "a state plays one \"clip\" or a \"blend\", not both");
            if (!b->IsArray() || b->Size() == 0) ctx.Fail(*b, "expected a list of {\"clip\", \"threshold\"}");
            out.blendParameter = NeedString(v, v, "parameter", ctx);
            for (const JsonValue& m : b->Items()) {
                CheckKeys(m, ctx, {"clip", "threshold"}, "a blended clip {\"clip\", \"threshold\"}");
                AnimatorMotion motion;
                motion.clip = NeedString(m, m, "clip", ctx);
                const JsonValue& t = m.Get("threshold");
                if (!t.IsNumber()) ctx.Fail(t.IsNull() ? m : t, "expected a number \"threshold\"");
                motion.threshold = static_cast<float>(t.AsNumber());
                if (!out.blend.empty() && motion.threshold <= out.blend.back().threshold)
                    ctx.Fail(t, "thresholds must rise from one blended clip to the next");
                out.blend.push_back(std::move(motion));
            }
        } else if (const JsonValue* p = v.Find("parameter")) {
            ctx.Fail(*p, "\"parameter\" belongs to a \"blend\"");
        }
    }
    static JsonValue Write(const AnimatorState& s) {
        JsonValue o = JsonValue::MakeObject();
        o.Set("name", JsonValue::MakeString(s.name));
        if (s.blend.empty()) o.Set("clip", JsonValue::MakeString(s.clip));
        o.Set("speed", JsonValue::MakeNumber(s.speed));
        if (!s.loop) o.Set("loop", JsonValue::MakeBool(false));
        if (!s.blend.empty()) {
            o.Set("parameter", JsonValue::MakeString(s.blendParameter));
            JsonValue list = JsonValue::MakeArray();
            for (const AnimatorMotion& m : s.blend) {
                JsonValue item = JsonValue::MakeObject();
                item.Set("clip", JsonValue::MakeString(m.clip));
                item.Set("threshold", JsonValue::MakeNumber(m.threshold));
                list.Push(std::move(item));
            }
            o.Set("blend", std::move(list));
        }
        return o;
    }
};

template <>
struct FieldCodec<AnimatorTransition> {
    static void Read(AnimatorTransition& out, const JsonValue& v, LoadContext& ctx) {
        CheckKeys(v, ctx, {"from", "to", "condition", "duration"}, "a transition {\"from\", \"to\", \"condition\", \"duration\"}");
        out.from = NeedString(v, v, "from", ctx);
        out.to = NeedString(v, v, "to", ctx);
        out.duration = 0.2f;
        if (const JsonValue* d = v.Find("duration")) {
            if (!d->IsNumber() || d->AsNumber() < 0.0) ctx.Fail(*d, "expected a number of seconds, 0 or more");
            out.duration = static_cast<float>(d->AsNumber());
        }
        out.condition = AnimatorCondition{};
        const JsonValue* c = v.Find("condition");
        if (!c || c->IsNull()) return;
        CheckKeys(*c, ctx, {"parameter", "op", "value"}, "a condition {\"parameter\", \"op\", \"value\"}");
        out.condition.parameter = NeedString(*c, *c, "parameter", ctx);
        const std::string& op = NeedString(*c, *c, "op", ctx);
        out.condition.op = AnimatorConditionOp::None;
        for (const OpName& o : OPS)
            if (op == o.name) out.condition.op = o.op;
        if (out.condition.op == AnimatorConditionOp::None)
            ctx.Fail(c->Get("op"), "unknown condition \"" + op + "\" (expected \"true\", \"false\", \">\", \"<\", \"==\" or \"trigger\")");
        const bool compares = out.condition.op == AnimatorConditionOp::Greater || out.condition.op == AnimatorConditionOp::Less ||
                              out.condition.op == AnimatorConditionOp::Equals;
        const JsonValue& value = c->Get("value");
        if (compares) {
            if (!value.IsNumber()) ctx.Fail(value.IsNull() ? *c : value, "\"" + op + "\" needs a number \"value\"");
            out.condition.value = static_cast<float>(value.AsNumber());
        } else if (!value.IsNull()) {
            ctx.Fail(value, "\"" + op + "\" takes no \"value\"");
        }
    }
    static JsonValue Write(const AnimatorTransition& t) {
        JsonValue o = JsonValue::MakeObject();
        o.Set("from", JsonValue::MakeString(t.from));
        o.Set("to", JsonValue::MakeString(t.to));
        o.Set("duration", JsonValue::MakeNumber(t.duration));
        if (t.condition.op != AnimatorConditionOp::None) {
            JsonValue c = JsonValue::MakeObject();
            c.Set("parameter", JsonValue::MakeString(t.condition.parameter));
            for (const OpName& op : OPS)
                if (op.op == t.condition.op) c.Set("op", JsonValue::MakeString(op.name));
            c.Set("value", JsonValue::MakeNumber(t.condition.value));
            o.Set("condition", std::move(c));
        }
        return o;
    }
};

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
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

void Animator::BuildParameters() const {
    if (_built) return;
    _built = true;
    _values.clear();
    for (const AnimatorParameter& p : parameters) {
        const uint32_t hash = StringToHash(p.name);
        bool taken = false;
        for (const Value& v : _values) taken = taken || v.hash == hash;
        if (taken) {
            Log::Warning("animator parameter \"" + p.name + "\" is declared twice (or its hash is taken)", IsAttached() ? Object().Path() : "");
            continue;
        }
        float value = p.defaultValue;
        if (p.type == AnimatorParameterType::Int) value = std::round(value);
        if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) value = value != 0.0f ? 1.0f : 0.0f;
        _values.push_back(Value{p.name, hash, p.type, value});
    }
}

bool Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    BuildParameters();
    const uint32_t hash = StringToHash(name);
    for (const Value& v : _values) {
        if (v.hash == hash) {
            Log::Warning("animator parameter \"" + name + "\" already exists", IsAttached() ? Object().Path() : "");
            return false;
        }
    }
    parameters.push_back(AnimatorParameter{name, type, defaultValue});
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

void Animator::WarnOnce(uint32_t hash, const std::string& message) const {
    for (uint32_t w : _warned)
        if (w == hash) return;
    _warned.push_back(hash);
    Log::Warning(message, IsAttached() ? Object().Path() : "");
}

Animator::Value* Animator::Find(uint32_t hash, std::string_view name, AnimatorParameterType wanted, const char* use) const {
    BuildParameters();
    for (Value& v : _values) {
        if (v.hash != hash) continue;
        const bool flag = wanted == AnimatorParameterType::Bool && v.type == AnimatorParameterType::Trigger;
        if (v.type == wanted || flag) return &v;
        WarnOnce(hash, std::string(use) + ": animator parameter \"" + v.name + "\" is a " + TypeName(v.type) + " parameter, used as " + TypeName(wanted));
        return nullptr;
    }
    std::string label;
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
    static const std::string none;
    return _state >= 0 && static_cast<size_t>(_state) < states.size() ? states[static_cast<size_t>(_state)].name : none;
}

bool Animator::Play(std::string_view stateName) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            Enter(i);
            return true;
        }
    }
    Log::Warning("the animator has no state \"" + std::string(stateName) + "\"", IsAttached() ? Object().Path() : "");
    return false;
}

void Animator::Enter(size_t index, float fade) {
    if (_pose && Pose()) {
        if (fade > 0.0f && _state >= 0 && static_cast<size_t>(_state) != index) {
            _from = _state;
            _fromPhase = _phase;
            _fade = 0.0f;
            _fadeDuration = fade;
        } else {
            _from = -1;
        }
        _state = static_cast<int>(index);
        _phase = states[index].speed < 0.0f ? 1.0f : 0.0f;
        _posedAtRest = false;
        return;
    }
    _state = static_cast<int>(index);
    const AnimatorState& s = states[index];
    ClipPlayer* p = player.Get();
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
        _clipIndex.assign(states.size(), {});
        size_t most = 1;
        for (size_t i = 0; i < states.size(); ++i) {
            const AnimatorState& s = states[i];
            auto resolve = [&](const std::string& clip) {
                const int index = pose->FindPoseClip(clip);
                if (index < 0) Log::Error("animator state \"" + s.name + "\": the model has no clip \"" + clip + "\"", where);
                _clipIndex[i].push_back(index);
            };
            if (!s.blend.empty()) {
                for (const AnimatorMotion& m : s.blend) resolve(m.clip);
                if (!HasParameter(s.blendParameter))
                    Log::Error("animator state \"" + s.name + "\" blends by unknown parameter \"" + s.blendParameter + "\"", where);
            } else if (!s.clip.empty()) {
                resolve(s.clip);
            }
            most = std::max(most, _clipIndex[i].size());
        }
        _weights.assign(most, 0.0f);
        return;
    }
    ClipPlayer* p = player.Get();
    for (const AnimatorState& s : states) {
        if (s.clip.empty()) continue;
        if (!p) {
            Log::Error("animator state \"" + s.name + "\" plays a clip, but there is no ClipPlayer", where);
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
        for (const auto& c : Object().Components()) {
            if (auto* pose = dynamic_cast<PoseTarget*>(c.get())) {
                _pose = pose;
                _poseOwner.Reset(c.get());
                break;
            }
        }
    }
    CheckStates();
}

void Animator::OnFirstFrame() {
    if (_state >= 0 || states.empty()) return;
    size_t start = 0;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == defaultState) start = i;
    Enter(start);
}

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
        if (l.from == -1 && t.from != "*") l.from = -2;
        l.to = stateIndex(t.to);
        l.parameter = t.condition.op == AnimatorConditionOp::None ? -1 : parameterIndex(t.condition.parameter);
        l.op = t.condition.op;
        l.value = t.condition.value;
        l.duration = t.duration;
    }
    _blendParameter.assign(states.size(), -1);
    for (size_t i = 0; i < states.size(); ++i)
        if (!states[i].blend.empty()) _blendParameter[i] = parameterIndex(states[i].blendParameter);
}

bool Animator::Holds(const Link& link) {
    if (link.op == AnimatorConditionOp::None) {
        if (Pose()) {
            const AnimatorState& s = states[static_cast<size_t>(_state)];
            return !s.loop && (s.speed < 0.0f ? _phase <= 0.0f : _phase >= 1.0f);
        }
        const ClipPlayer* p = player.Get();
        return !p || !p->IsPlaying();
    }
    if (link.parameter < 0) return false;  // reported when the animator woke
    Value* v = &_values[static_cast<size_t>(link.parameter)];
    switch (link.op) {
        case AnimatorConditionOp::True: return v->value != 0.0f;
        case AnimatorConditionOp::False: return v->value == 0.0f;
        case AnimatorConditionOp::Greater: return v->value > link.value;
        case AnimatorConditionOp::Less: return v->value < link.value;
        case AnimatorConditionOp::Equals: return std::fabs(v->value - link.value) <= 1e-6f;
        case AnimatorConditionOp::Trigger:
            if (v->value == 0.0f) return false;
            v->value = 0.0f;  // used up by this transition
            return true;
        case AnimatorConditionOp::None: break;
    }
    return false;
}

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
    const float value = parameter >= 0 ? _values[static_cast<size_t>(parameter)].value : 0.0f;
    if (value <= s.blend.front().threshold) {
        _weights[0] = 1.0f;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const float lo = s.blend[i].threshold, hi = s.blend[i + 1].threshold;
        if (value < hi) {
            const float t = (value - lo) / (hi - lo);
            _weights[i] = 1.0f - t;
            _weights[i + 1] = t;
            return;
        }
    }
    _weights[n - 1] = 1.0f;
}

float Animator::StateLength(size_t state) {
    MotionWeights(state);
    float length = 0.0f;
    for (size_t i = 0; i < _clipIndex[state].size(); ++i) length += _weights[i] * _pose->PoseClipLength(_clipIndex[state][i]);
    return length;
}

void Animator::Advance(size_t state, float& phase, float dt) {
    const AnimatorState& s = states[state];
    const float length = StateLength(state);
    if (length <= 0.0f) {
        phase = s.speed < 0.0f ? 0.0f : 1.0f;
        return;
    }
    phase += dt * s.speed / length;
    if (s.loop) phase -= std::floor(phase);
    else phase = std::clamp(phase, 0.0f, 1.0f);
}

void Animator::AddState(size_t state, float phase, float weight) {
    MotionWeights(state);
    for (size_t i = 0; i < _clipIndex[state].size(); ++i) {
        const int clip = _clipIndex[state][i];
        if (_weights[i] <= 0.0f || clip < 0) continue;
        _pose->AddPoseClip(clip, phase * _pose->PoseClipLength(clip), weight * _weights[i]);
    }
}

// How often a pose is worked out, by where the animated object is seen from: every frame near the
// main camera, every second frame beyond 15 m, every fourth beyond 30 m, every eighth off screen
// (where only a shadow might show it). A crowd of robots then costs what the few in front of the
// player cost; the far ones, a few pixels tall, move at 15 to 30 poses a second, which no one sees. Staggered by object, so the work spreads
// evenly over the frames.
int Animator::PoseInterval() const {
    struct MainView {
        long long frame = -1;
        bool found = false;
        Matrix4 viewProj;
        Vector3 eye;
    };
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
    const bool onScreen = clip.w > 0.0f && std::fabs(clip.x) <= clip.w * 1.3f && std::fabs(clip.y) <= clip.w * 1.3f;
    const float d2 = (p - view.eye).SqrMagnitude();
    if (!onScreen) return 8;
    if (d2 > 30.0f * 30.0f) return 4;
    return d2 > 15.0f * 15.0f ? 2 : 1;
}

void Animator::UpdatePose() {
    if (_state < 0) return;
    _owedTime += Time::DeltaTime();
    // A state that has come to rest on its last pose and is not fading: the pose stands.
    const AnimatorState& now = states[static_cast<size_t>(_state)];
    if (_from < 0 && !now.loop && _posedAtRest && (now.speed < 0.0f ? _phase <= 0.0f : _phase >= 1.0f)) return;
    const int interval = PoseInterval();
    if (interval > 1 && (Time::FrameCount() + static_cast<long long>(InstanceId())) % interval != 0) return;
    const float dt = _owedTime;
    _owedTime = 0.0f;
    Advance(static_cast<size_t>(_state), _phase, dt);
    float weight = 1.0f;
    if (_from >= 0) {
        Advance(static_cast<size_t>(_from), _fromPhase, dt);
        _fade += dt;
        if (_fade >= _fadeDuration) _from = -1;
        else weight = _fade / _fadeDuration;
    }
    _pose->BeginPose();
    AddState(static_cast<size_t>(_state), _phase, weight);
    if (_from >= 0) AddState(static_cast<size_t>(_from), _fromPhase, 1.0f - weight);
    _pose->EndPose();
    _posedAtRest = _from < 0 && !now.loop && (now.speed < 0.0f ? _phase <= 0.0f : _phase >= 1.0f);
}

void Animator::OnFrame() {
    if (states.empty()) return;
    if (_state < 0) OnFirstFrame();
    if (!_linked || !_built) LinkStates();
    for (const Link& l : _links) {
        if (l.from == -2 || (l.from >= 0 && l.from != _state)) continue;
        if (l.from == -1 && l.to == _state) continue;  // an any-state transition does not restart its own target
        if (!Holds(l)) continue;
        if (l.to >= 0) Enter(static_cast<size_t>(l.to), l.duration);
        break;
    }
    if (Pose()) UpdatePose();
}

}  // namespace engine
