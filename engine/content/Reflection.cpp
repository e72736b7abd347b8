/*
 * Looks up what content may name (component types, their fields and bindable methods) and turns
 * JSON values into engine values. TypeRegistry owns the TypeInfo records, and Component::Type()
 * finds a component's own record through it. The codecs test a value's shape before they read its
 * numbers, and LoadContext::Fail ends a bad read by throwing. BindCallback joins the two halves:
 * it takes names from JSON, finds the live component and its reflected method, and hands a ready
 * call to the caller's add function.
 */
#include "engine/content/Reflection.h"

#include "engine/scene/Behaviour.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const MethodInfo& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

// Throws and so never returns, which is why the checks in this code go on to use a value straight
// after an if that calls Fail.
void LoadContext::Fail(const JsonValue& at, const std::string& message) const { throw ContentError(_file, at.Pos(), message); }

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    TypeInfo& added = *info;
    // The name map overwrites while the type map keeps its first entry. Two types under one name
    // would leave the later one reachable by that name and both reachable by type.
    _byName[added.name] = &added;
    _byType.emplace(added.type, &added);
    // The record sits behind a unique_ptr, so the pointers in both maps and the returned reference
    // stay good when _types grows.
    _types.push_back(std::move(info));
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* Component::Type() const {
    // typeid on *this gives the most derived class, so a base pointer still finds the real type.
    // An unregistered type yields null, which is not remembered: the next call searches again.
    if (!_type) _type = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
    return _type;
}

namespace detail {

double NumberOf(const JsonValue& v, LoadContext& ctx) {
    if (!v.IsNumber()) ctx.Fail(v, "expected a number");
    return v.AsNumber();
}

float FloatAt(const JsonValue& v, size_t i, LoadContext& ctx) { return static_cast<float>(NumberOf(v[i], ctx)); }

JsonValue FloatArray(std::initializer_list<float> values) {
    JsonValue arr = JsonValue::MakeArray();
    for (float f : values) arr.Push(JsonValue::MakeNumber(static_cast<double>(f)));
    return arr;
}

void BindCallback(const JsonValue& entry, LoadContext& ctx,
                  const std::function<void(Ref<EngineObject>, std::function<void(const JsonValue*)>, std::string)>& add) {
    if (!entry.IsObject()) ctx.Fail(entry, "expected {\"target\", \"component\", \"method\"}");
    for (const auto& [key, value] : entry.Members()) {
        if (key != "target" && key != "component" && key != "method" && key != "arg")
            ctx.Fail(value, "unknown bound-call property \"" + key + "\"");
    }
    const JsonValue& target = entry.Get("target");
    const JsonValue& component = entry.Get("component");
    const JsonValue& method = entry.Get("method");
    if (!target.IsString()) ctx.Fail(entry, "a bound call needs a \"target\" path");
    if (!component.IsString()) ctx.Fail(entry, "a bound call needs a \"component\" type");
    if (!method.IsString()) ctx.Fail(entry, "a bound call needs a \"method\"");
    SceneObject* object = ctx.ResolveObject(target);
    const TypeInfo* type = TypeRegistry::Get().Find(component.AsString());
    // Must fail here: Type() is null for an unregistered component, and a null type would match it
    // in the loop below.
    if (!type) ctx.Fail(component, "unknown component type \"" + component.AsString() + "\"");
    Component* found = nullptr;
    for (const auto& c : object->Components()) {
        const TypeInfo* t = c->Type();
        // There is one record per registered type, so comparing pointers is an exact match: a
        // component of a derived class does not count. The first match on the object is used.
        if (t == type) {
            found = c.get();
            break;
        }
    }
    if (!found) ctx.Fail(component, "\"" + target.AsString() + "\" has no " + component.AsString());
    const MethodInfo* m = type->FindMethod(method.AsString());
    if (!m) ctx.Fail(method, component.AsString() + " has no bindable method \"" + method.AsString() + "\"");
    // With no "arg" this stays null, which passes only for a method without a parameter. The error
    // then points at the whole entry, as there is no argument to point at.
    JsonValue arg = entry.Has("arg") ? entry.Get("arg") : JsonValue::MakeNull();
    switch (m->arg) {
        case MethodArg::None: break;
        case MethodArg::Bool:
            if (!arg.IsBool()) ctx.Fail(entry.Has("arg") ? entry.Get("arg") : entry, "expected a true/false \"arg\"");
            break;
        case MethodArg::Int:
            if (!arg.IsInteger()) ctx.Fail(entry.Has("arg") ? entry.Get("arg") : entry, "expected a whole-number \"arg\"");
            break;
        case MethodArg::Float:
            if (!arg.IsNumber()) ctx.Fail(entry.Has("arg") ? entry.Get("arg") : entry, "expected a number \"arg\"");
            break;
        case MethodArg::String:
            if (!arg.IsString()) ctx.Fail(entry.Has("arg") ? entry.Get("arg") : entry, "expected a text \"arg\"");
            break;
    }
    Ref<Component> targetRef(found);
    auto call = m->call;
    // The lambda asks the Ref on each call and does nothing once it yields null, so a bound call
    // may outlast its target. It ignores the pointer it is given; the argument was fixed at load.
    add(Ref<EngineObject>(found),
        [targetRef, call, arg](const JsonValue*) {
            if (Component* c = targetRef.Get()) call(*c, arg);
        },
        target.AsString() + "." + component.AsString() + "." + method.AsString());
}

}  // namespace detail

void FieldCodec<Vector2>::Read(Vector2& out, const JsonValue& v, LoadContext& ctx) {
    if (!v.IsArray() || v.Size() != 2) ctx.Fail(v, "expected [x, y]");
    out = Vector2(detail::FloatAt(v, 0, ctx), detail::FloatAt(v, 1, ctx));
}

void FieldCodec<Vector3>::Read(Vector3& out, const JsonValue& v, LoadContext& ctx) {
    if (!v.IsArray() || v.Size() != 3) ctx.Fail(v, "expected [x, y, z]");
    out = Vector3(detail::FloatAt(v, 0, ctx), detail::FloatAt(v, 1, ctx), detail::FloatAt(v, 2, ctx));
}

void FieldCodec<Quaternion>::Read(Quaternion& out, const JsonValue& v, LoadContext& ctx) {
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) ctx.Fail(v, "expected Euler angles [x, y, z] in degrees");
    if (v.Size() == 4) {
        // Four numbers are taken as raw quaternion components, not angles, and scaled to unit
        // length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        out = Quaternion(detail::FloatAt(v, 0, ctx), detail::FloatAt(v, 1, ctx), detail::FloatAt(v, 2, ctx), detail::FloatAt(v, 3, ctx)).Normalized();
        return;
    }
    out = Quaternion::Euler(detail::FloatAt(v, 0, ctx), detail::FloatAt(v, 1, ctx), detail::FloatAt(v, 2, ctx));
}

JsonValue FieldCodec<Quaternion>::Write(const Quaternion& q) {
    // Writes angles even when content gave four components, so the form can change across a read
    // and a write.
    Vector3 e = q.EulerAngles();
    return detail::FloatArray({e.x, e.y, e.z});
}

void FieldCodec<Color>::Read(Color& out, const JsonValue& v, LoadContext& ctx) {
    if (v.IsString()) {
        if (!ParseHtmlColor(v.AsString(), out)) ctx.Fail(v, "expected a colour like \"#RRGGBB\", \"#RRGGBBAA\" or a name such as \"red\"");
        return;
    }
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) ctx.Fail(v, "expected a colour \"#RRGGBB\" or [r, g, b, a]");
    out = Color(detail::FloatAt(v, 0, ctx), detail::FloatAt(v, 1, ctx), detail::FloatAt(v, 2, ctx), v.Size() == 4 ? detail::FloatAt(v, 3, ctx) : 1.0f);
}

JsonValue FieldCodec<Color>::Write(const Color& c) { return detail::FloatArray({c.r, c.g, c.b, c.a}); }

void FieldCodec<Curve>::Read(Curve& out, const JsonValue& v, LoadContext& ctx) {
    if (!v.IsArray()) ctx.Fail(v, "expected a list of keys [time, value(, inTangent, outTangent)]");
    out = Curve();
    for (const JsonValue& k : v.Items()) {
        if (!k.IsArray() || (k.Size() != 2 && k.Size() != 4)) ctx.Fail(k, "expected [time, value] or [time, value, inTangent, outTangent]");
        CurveKey key;
        key.time = detail::FloatAt(k, 0, ctx);
        key.value = detail::FloatAt(k, 1, ctx);
        // A two-number key keeps the tangents CurveKey starts with; Write then spells them out as
        // four numbers.
        if (k.Size() == 4) {
            key.inTangent = detail::FloatAt(k, 2, ctx);
            key.outTangent = detail::FloatAt(k, 3, ctx);
        }
        out.AddKey(key);
    }
}

JsonValue FieldCodec<Curve>::Write(const Curve& c) {
    JsonValue arr = JsonValue::MakeArray();
    for (const CurveKey& k : c.Keys()) arr.Push(detail::FloatArray({k.time, k.value, k.inTangent, k.outTangent}));
    return arr;
}

}  // namespace engine
