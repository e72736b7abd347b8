/*
 * Turns JSON from content into animator parameters, states and transitions, and builds JSON from
 * those records. A Read first rejects unknown keys, then fills the record field by field, giving
 * optional fields their default before looking for them, so a record that is read into again keeps
 * no old value. Mistakes go to LoadContext::Fail together with the JSON value to blame. The code
 * after a Fail goes on as if the check had passed, so it relies on Fail not returning.
 */
#include "engine/animation/AnimatorRecords.h"

#include <string>

namespace engine {

// The names must stay equal to the strings that the parameter Read compares with, because Write
// stores them. A value outside the enum yields "?", which Read would reject as an unknown type.
const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

namespace {

struct OpName {
    const char* name;
    AnimatorConditionOp op;
};
// One table serves both directions: Read searches it by text and Write by op, so a new operator
// needs its row here. None has no row, which lets Read use it as the mark for "not found".
constexpr OpName OPS[] = {{"true", AnimatorConditionOp::True},     {"false", AnimatorConditionOp::False},
                          {">", AnimatorConditionOp::Greater},     {"<", AnimatorConditionOp::Less},
                          {"==", AnimatorConditionOp::Equals},     {"trigger", AnimatorConditionOp::Trigger}};

// Refusing unknown keys means a misspelling such as "sped" is reported, where it would otherwise
// leave the speed at its default without a word. The object check comes first because the loop
// walks the members.
void CheckKeys(const JsonValue& v, LoadContext& ctx, std::initializer_list<const char*> allowed, const char* what) {
    if (!v.IsObject()) ctx.Fail(v, std::string("expected ") + what);
    for (const auto& [key, value] : v.Members()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) ctx.Fail(value, "unknown property \"" + key + "\" in " + what);
    }
}

// A wrong or empty value is blamed itself, but a missing or null one has no useful place of its
// own, so the owner is blamed: {"name": 5} is reported at the 5, and an object without "name" at
// the object.
const std::string& NeedString(const JsonValue& v, const JsonValue& owner, const char* key, LoadContext& ctx) {
    const JsonValue& s = v.Get(key);
    if (!s.IsString() || s.AsString().empty()) ctx.Fail(s.IsNull() ? owner : s, std::string("expected a \"") + key + "\" text");
    return s.AsString();
}

}  // namespace

void FieldCodec<AnimatorParameter>::Read(AnimatorParameter& out, const JsonValue& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"name", "type", "default"}, "a parameter {\"name\", \"type\", \"default\"}");
    out.name = NeedString(v, v, "name", ctx);
    // The type has to be settled before the default, because it decides which kind of JSON value
    // the default may be.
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
    // Every parameter type keeps its default in this one float. Without a "default" key it stays
    // 0, which stands for false in a Bool or Trigger; true is stored as 1.
    out.defaultValue = 0.0f;
    if (const JsonValue* d = v.Find("default")) {
        const bool flag = out.type == AnimatorParameterType::Bool || out.type == AnimatorParameterType::Trigger;
        if (flag) {
            if (!d->IsBool()) ctx.Fail(*d, "expected true or false");
            out.defaultValue = d->AsBool() ? 1.0f : 0.0f;
        } else {
            // An Int takes whole numbers only: 2.5 fails here for an Int but passes for a Float.
            if (!d->IsNumber() || (out.type == AnimatorParameterType::Int && !d->IsInteger()))
                ctx.Fail(*d, out.type == AnimatorParameterType::Int ? "expected a whole number" : "expected a number");
            out.defaultValue = static_cast<float>(d->AsNumber());
        }
    }
}
JsonValue FieldCodec<AnimatorParameter>::Write(const AnimatorParameter& p) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("name", JsonValue::MakeString(p.name));
    o.Set("type", JsonValue::MakeString(AnimatorParameterTypeName(p.type)));
    o.Set("default", JsonValue::MakeNumber(p.defaultValue));
    return o;
}

void FieldCodec<AnimatorState>::Read(AnimatorState& out, const JsonValue& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"name", "clip", "speed", "blend", "parameter", "loop"},
              "a state {\"name\", \"clip\", \"speed\", \"blend\", \"parameter\", \"loop\"}");
    out.name = NeedString(v, v, "name", ctx);
    // A clip is optional: a missing or null one becomes an empty name, and a state with neither
    // clip nor blend is accepted.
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
    // Entries are appended below, so leftovers from an earlier read would mix with the new ones,
    // and the first new threshold would be compared with an old one.
    out.blend.clear();
    out.blendParameter.clear();
    if (const JsonValue* b = v.Find("blend")) {
        // The test is on the name, so an empty "clip" beside a "blend" passes.
        if (!out.clip.empty()) ctx.Fail(*b, "a state plays one \"clip\" or a \"blend\", not both");
        // An empty list is refused because an empty blend is how the record says that it plays a
        // single clip; Write chooses its form by the same test.
        if (!b->IsArray() || b->Size() == 0) ctx.Fail(*b, "expected a list of {\"clip\", \"threshold\"}");
        out.blendParameter = NeedString(v, v, "parameter", ctx);
        for (const JsonValue& m : b->Items()) {
            CheckKeys(m, ctx, {"clip", "threshold"}, "a blended clip {\"clip\", \"threshold\"}");
            AnimatorMotion motion;
            motion.clip = NeedString(m, m, "clip", ctx);
            const JsonValue& t = m.Get("threshold");
            if (!t.IsNumber()) ctx.Fail(t.IsNull() ? m : t, "expected a number \"threshold\"");
            motion.threshold = static_cast<float>(t.AsNumber());
            // Thresholds must rise strictly: 0, 0.5, 1 passes, while 0, 0.5, 0.5 fails at the
            // third entry. The first entry has nothing to be compared with. The comparison uses
            // the stored floats, so numbers that become equal as floats fail too.
            if (!out.blend.empty() && motion.threshold <= out.blend.back().threshold)
                ctx.Fail(t, "thresholds must rise from one blended clip to the next");
            out.blend.push_back(std::move(motion));
        }
    } else if (const JsonValue* p = v.Find("parameter")) {
        // A parameter without a blend would have no effect on the record, so it is reported
        // instead of being dropped.
        ctx.Fail(*p, "\"parameter\" belongs to a \"blend\"");
    }
}
// Writes either the clip or the blend with its parameter, since Read refuses a named clip beside a
// blend. "loop" is written only when false, because Read takes a missing one as true.
JsonValue FieldCodec<AnimatorState>::Write(const AnimatorState& s) {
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

void FieldCodec<AnimatorTransition>::Read(AnimatorTransition& out, const JsonValue& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"from", "to", "condition", "duration"}, "a transition {\"from\", \"to\", \"condition\", \"duration\"}");
    out.from = NeedString(v, v, "from", ctx);
    out.to = NeedString(v, v, "to", ctx);
    // A transition without "duration" takes 0.2 seconds. An explicit 0 is allowed, a negative
    // number is not.
    out.duration = 0.2f;
    if (const JsonValue* d = v.Find("duration")) {
        if (!d->IsNumber() || d->AsNumber() < 0.0) ctx.Fail(*d, "expected a number of seconds, 0 or more");
        out.duration = static_cast<float>(d->AsNumber());
    }
    // The reset must come before the early return below, or a transition without a condition would
    // keep the one from an earlier read.
    out.condition = AnimatorCondition{};
    const JsonValue* c = v.Find("condition");
    if (!c || c->IsNull()) return;
    CheckKeys(*c, ctx, {"parameter", "op", "value"}, "a condition {\"parameter\", \"op\", \"value\"}");
    out.condition.parameter = NeedString(*c, *c, "parameter", ctx);
    const std::string& op = NeedString(*c, *c, "op", ctx);
    // None marks "no match yet"; if it is still there after the search, the text was not in the
    // table.
    out.condition.op = AnimatorConditionOp::None;
    for (const OpName& o : OPS)
        if (op == o.name) out.condition.op = o.op;
    if (out.condition.op == AnimatorConditionOp::None)
        ctx.Fail(c->Get("op"), "unknown condition \"" + op + "\" (expected \"true\", \"false\", \">\", \"<\", \"==\" or \"trigger\")");
    // Just the three comparisons use a number: ">" with 0.5 stores 0.5, and ">" without a value
    // fails at the condition object. "true", "false" and "trigger" fail if a value is given,
    // though null counts as none.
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
JsonValue FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& t) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("from", JsonValue::MakeString(t.from));
    o.Set("to", JsonValue::MakeString(t.to));
    o.Set("duration", JsonValue::MakeNumber(t.duration));
    // Without an operator the whole "condition" key is left out, which Read accepts as a
    // transition with no condition.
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

}  // namespace engine
