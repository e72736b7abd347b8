#pragma once
// The reflection table: for every component type that content may use, its name, a factory, its
// serialized fields and the methods that designers may bind to callbacks.
//
//   class Door : public engine::Behaviour {
//   public:
//       static void Reflect(engine::TypeBuilder<Door>& t) {
//           t.Field("openTime", &Door::openTime).Field("target", &Door::target).Method("Open", &Door::Open);
//       }
//       float openTime = 1.0f;
//       engine::Ref<engine::SceneObject> target;
//       void Open();
//   };
//   engine::TypeRegistry::Get().Register<Door>("Door");
//
// Field values in content are read by a FieldCodec chosen from the member's C++ type (numbers,
// booleans, texts, enums by name, colours, vectors, arrays, references to objects, components,
// assets and templates, callback lists, plain records and lists of them: RecordField.h). Errors
// throw ContentError with file, line and column.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/core/Callbacks.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class LoadContext;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const JsonValue&, LoadContext&)> read;
    std::function<JsonValue(const Component&)> write;
    // Loads the assets the value names, ahead of object creation (on a loading thread).
    std::function<void(const JsonValue&, LoadContext&)> preload;
};

enum class MethodArg { None, Bool, Int, Float, String };

struct MethodInfo {
    std::string name;
    MethodArg arg = MethodArg::None;
    // Calls the method; `arg` is the bound argument (ignored for MethodArg::None).
    std::function<void(Component&, const JsonValue& arg)> call;
};

// What a check found wrong with a component that content built: the message, and the field to
// blame when one is (empty: the component as a whole).
struct ContentProblem {
    std::string field;
    std::string message;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Run on each component content builds, once every field is set and every object placed,
    // before anything wakes: a problem is a content error at its field (see TypeBuilder::Check).
    std::vector<std::function<std::optional<ContentProblem>(const Component&)>> checks;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

// Resolves references while content is turned into objects, and says where errors are.
class LoadContext {
public:
    explicit LoadContext(std::string file) : _file(std::move(file)) {}
    virtual ~LoadContext() = default;

    const std::string& File() const { return _file; }
    [[noreturn]] void Fail(const JsonValue& at, const std::string& message) const;

    // An object of the content being loaded, by its path from the content's roots
    // ("Canvas/MainMenu/Play"). Errors when nothing is there.
    virtual SceneObject* ResolveObject(const JsonValue& path) = 0;
    // Assets are loaded through the cache; errors name the field's position.
    template <class T>
    std::shared_ptr<T> LoadAsset(const JsonValue& path) {
        if (!path.IsString()) Fail(path, "expected a content path");
        std::string error;
        auto asset = Assets::Load<T>(path.AsString(), error);
        if (!asset) Fail(path, error);
        KeepAlive(asset);
        return asset;
    }
    // While preparing (no objects yet), references are only checked for their form.
    bool Preparing() const { return _preparing; }
    void SetPreparing(bool preparing) { _preparing = preparing; }
    void KeepAlive(std::shared_ptr<Asset> asset) { _keep.push_back(std::move(asset)); }
    const std::vector<std::shared_ptr<Asset>>& KeptAssets() const { return _keep; }

private:
    std::string _file;
    bool _preparing = false;
    std::vector<std::shared_ptr<Asset>> _keep;
};

// Enum names for content: register once with RegisterEnum<E>({{"A", E::A}, ...}).
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, E>>& Table() {
        static std::vector<std::pair<std::string, E>> table;
        return table;
    }
};
template <class E>
void RegisterEnum(std::vector<std::pair<std::string, E>> names) {
    EnumNames<E>::Table() = std::move(names);
}
template <class E>
std::string EnumName(E value) {
    for (const auto& [name, v] : EnumNames<E>::Table())
        if (v == value) return name;
    return std::to_string(static_cast<long long>(value));
}

template <class V, class Enable = void>
struct FieldCodec;

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
struct IsAssetPtr<std::shared_ptr<T>> : std::is_base_of<Asset, T> {};
template <class T>
struct IsCallbacks : std::false_type {};
template <class... A>
struct IsCallbacks<Callbacks<A...>> : std::true_type {};

double NumberOf(const JsonValue& v, LoadContext& ctx);
float FloatAt(const JsonValue& v, size_t i, LoadContext& ctx);
JsonValue FloatArray(std::initializer_list<float> values);
void BindCallback(const JsonValue& entry, LoadContext& ctx,
                  const std::function<void(Ref<EngineObject>, std::function<void(const JsonValue*)>, std::string)>& add);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsBool()) ctx.Fail(v, "expected true or false");
        out = v.AsBool();
    }
    static JsonValue Write(const bool& v) { return JsonValue::MakeBool(v); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(V& out, const JsonValue& v, LoadContext& ctx) {
        double d = detail::NumberOf(v, ctx);
        if constexpr (std::is_integral_v<V>) {
            if (!v.IsInteger()) ctx.Fail(v, "expected a whole number");
            if (d < static_cast<double>(std::numeric_limits<V>::lowest()) || d > static_cast<double>(std::numeric_limits<V>::max()))
                ctx.Fail(v, "number out of range");
        }
        out = static_cast<V>(d);
    }
    static JsonValue Write(const V& v) { return JsonValue::MakeNumber(static_cast<double>(v)); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsString()) ctx.Fail(v, "expected a text");
        out = v.AsString();
    }
    static JsonValue Write(const std::string& v) { return JsonValue::MakeString(v); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& out, const JsonValue& v, LoadContext& ctx) {
        if (v.IsString()) {
            for (const auto& [name, value] : EnumNames<E>::Table()) {
                if (name == v.AsString()) {
                    out = value;
                    return;
                }
            }
            std::string names;
            for (const auto& [name, value] : EnumNames<E>::Table()) names += (names.empty() ? "" : ", ") + name;
            ctx.Fail(v, "unknown value \"" + v.AsString() + "\"" + (names.empty() ? "" : " (expected one of: " + names + ")"));
        }
        if (v.IsInteger()) {
            out = static_cast<E>(v.AsInt());
            return;
        }
        ctx.Fail(v, "expected a name");
    }
    static JsonValue Write(const E& v) { return JsonValue::MakeString(EnumName(v)); }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& out, const JsonValue& v, LoadContext& ctx);
    static JsonValue Write(const Vector2& v) { return detail::FloatArray({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& out, const JsonValue& v, LoadContext& ctx);
    static JsonValue Write(const Vector3& v) { return detail::FloatArray({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Quaternion> {  // Euler angles in degrees
    static void Read(Quaternion& out, const JsonValue& v, LoadContext& ctx);
    static JsonValue Write(const Quaternion& q);
};
template <>
struct FieldCodec<Color> {  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
    static void Read(Color& out, const JsonValue& v, LoadContext& ctx);
    static JsonValue Write(const Color& c);
};
template <>
struct FieldCodec<Curve> {  // [[time, value(, inTangent, outTangent)], ...]
    static void Read(Curve& out, const JsonValue& v, LoadContext& ctx);
    static JsonValue Write(const Curve& c);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(std::vector<V>& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsArray()) ctx.Fail(v, "expected a list");
        out.clear();
        out.reserve(v.Size());
        for (const JsonValue& item : v.Items()) {
            out.emplace_back();
            FieldCodec<V>::Read(out.back(), item, ctx);
        }
    }
    static JsonValue Write(const std::vector<V>& list) {
        JsonValue arr = JsonValue::MakeArray();
        for (const V& item : list) arr.Push(FieldCodec<V>::Write(item));
        return arr;
    }
    static void Preload(const JsonValue& v, LoadContext& ctx) {
        if constexpr (requires { FieldCodec<V>::Preload(v, ctx); }) {
            if (v.IsArray())
                for (const JsonValue& item : v.Items()) FieldCodec<V>::Preload(item, ctx);
        }
    }
};

// A reference to a scene object or to a component on one, by path in the same content file.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const JsonValue& v, LoadContext& ctx) {
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
            out.Reset();
            return;
        }
        if (!v.IsString()) ctx.Fail(v, "expected the path of an object");
        if (ctx.Preparing()) return;
        SceneObject* o = ctx.ResolveObject(v);
        if constexpr (std::is_same_v<T, SceneObject>) {
            out.Reset(o);
        } else {
            T* c = o->GetComponent<T>();
            if (!c) ctx.Fail(v, "\"" + v.AsString() + "\" has no component of the expected type");
            out.Reset(c);
        }
    }
    static JsonValue Write(const Ref<T>& r) {
        T* t = r.Get();
        if (!t) return JsonValue::MakeNull();
        if constexpr (std::is_same_v<T, SceneObject>) {
            return JsonValue::MakeString(t->Path());
        } else {
            return JsonValue::MakeString(static_cast<const Component*>(t)->Object().Path());
        }
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Read(std::shared_ptr<T>& out, const JsonValue& v, LoadContext& ctx) {
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
            out.reset();
            return;
        }
        out = ctx.LoadAsset<T>(v);
    }
    static JsonValue Write(const std::shared_ptr<T>& a) {
        return a ? JsonValue::MakeString(a->Path()) : JsonValue::MakeNull();
    }
    static void Preload(const JsonValue& v, LoadContext& ctx) {
        if (v.IsString() && !v.AsString().empty()) ctx.LoadAsset<T>(v);
    }
};

// Designer-bound callbacks: [{"target": "Path/To/Object", "component": "Type", "method": "Name", "arg": value}]
template <class... A>
struct FieldCodec<Callbacks<A...>> {
    static void Read(Callbacks<A...>& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsArray()) ctx.Fail(v, "expected a list of bound calls");
        if (ctx.Preparing()) return;
        out.ClearBound();
        for (const JsonValue& entry : v.Items()) {
            detail::BindCallback(entry, ctx, [&](Ref<EngineObject> target, std::function<void(const JsonValue*)> call, std::string description) {
                typename Callbacks<A...>::Bound bound;
                bound.target = target;
                bound.call = [call](A...) { call(nullptr); };
                bound.description = std::move(description);
                out.AddBound(std::move(bound));
            });
        }
    }
    static JsonValue Write(const Callbacks<A...>& c) {
        JsonValue arr = JsonValue::MakeArray();
        for (const auto& b : c.BoundEntries()) arr.Push(JsonValue::MakeString(b.description));
        return arr;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T>
    TypeInfo& Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class V, class Owner>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const JsonValue& v, LoadContext& ctx) {
            FieldCodec<V>::Read(static_cast<T&>(c).*member, v, ctx);
        };
        f.write = [member](const Component& c) { return FieldCodec<V>::Write(static_cast<const T&>(c).*member); };
        if constexpr (requires(const JsonValue& v, LoadContext& ctx) { FieldCodec<V>::Preload(v, ctx); }) {
            f.preload = [](const JsonValue& v, LoadContext& ctx) { FieldCodec<V>::Preload(v, ctx); };
        }
        Put(std::move(f));
        return *this;
    }

    // A field read and written through accessors (e.g. a setter that clamps).
    template <class V>
    TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.read = [setter](Component& c, const JsonValue& v, LoadContext& ctx) {
            Plain value{};
            FieldCodec<Plain>::Read(value, v, ctx);
            (static_cast<T&>(c).*setter)(value);
        };
        f.write = [getter](const Component& c) { return FieldCodec<Plain>::Write((static_cast<const T&>(c).*getter)()); };
        Put(std::move(f));
        return *this;
    }

    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)()) {
        return AddMethod(std::move(name), MethodArg::None, [method](Component& c, const JsonValue&) { (static_cast<T&>(c).*method)(); });
    }
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(bool)) {
        return AddMethod(std::move(name), MethodArg::Bool, [method](Component& c, const JsonValue& a) { (static_cast<T&>(c).*method)(a.IsBool() && a.AsBool()); });
    }
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(int)) {
        return AddMethod(std::move(name), MethodArg::Int, [method](Component& c, const JsonValue& a) {
            (static_cast<T&>(c).*method)(a.IsNumber() ? static_cast<int>(a.AsNumber()) : 0);
        });
    }
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(float)) {
        return AddMethod(std::move(name), MethodArg::Float, [method](Component& c, const JsonValue& a) {
            (static_cast<T&>(c).*method)(a.IsNumber() ? static_cast<float>(a.AsNumber()) : 0.0f);
        });
    }
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(const std::string&)) {
        return AddMethod(std::move(name), MethodArg::String, [method](Component& c, const JsonValue& a) {
            static const std::string empty;
            (static_cast<T&>(c).*method)(a.IsString() ? a.AsString() : empty);
        });
    }

    // Takes in the fields and methods of a base class (which has its own static Reflect).
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        TypeBuilder<Base> base(_info);
        Base::Reflect(base);
        return *this;
    }

    // For what no single field can tell: a value that only makes sense with the object's
    // transform or with other fields (a collider the physics world would refuse).
    TypeBuilder& Check(std::function<std::optional<ContentProblem>(const T&)> check) {
        _info.checks.push_back([check = std::move(check)](const Component& c) { return check(static_cast<const T&>(c)); });
        return *this;
    }

    TypeInfo& Info() { return _info; }

private:
    TypeBuilder& AddMethod(std::string name, MethodArg arg, std::function<void(Component&, const JsonValue&)> call) {
        for (auto& m : _info.methods) {
            if (m.name == name) {
                m.arg = arg;
                m.call = std::move(call);
                return *this;
            }
        }
        _info.methods.push_back(MethodInfo{std::move(name), arg, std::move(call)});
        return *this;
    }
    void Put(FieldInfo f) {
        for (auto& existing : _info.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        _info.fields.push_back(std::move(f));
    }
    TypeInfo& _info;
};

template <class T>
TypeInfo& TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) return const_cast<TypeInfo&>(*existing);
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeInfo& added = Add(std::move(info));
    if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
        TypeBuilder<T> builder(added);
        T::Reflect(builder);
    }
    return added;
}

}  // namespace engine

// Records are read through the codecs above, so their codec comes after them.
#include "engine/content/RecordField.h"
