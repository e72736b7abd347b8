#pragma once
// Plain records as designer fields: a struct that is not a component (a piece of a composed text,
// a building floor, a tag), written in content as an object of its fields, alone or in a list.
//
//   struct Floor {
//       static void Reflect(engine::RecordBuilder<Floor>& r) {
//           r.Name("Floor").Field("level", &Floor::level).Field("root", &Floor::root);
//       }
//       int level = 0;
//       engine::Ref<engine::SceneObject> root;
//   };
//   // in Building::Reflect:  t.Field("floors", &Building::floors);   // std::vector<Floor>
//   // in content:            "floors": [{"level": 1, "root": "Town/Floor1"}, {"level": 2}]
//
// Every field of a record is read by the codec of its own C++ type, so a record is checked exactly
// like a component: wrong value types, unknown enum names, references to objects that are not there
// and bad asset paths fail with the file, line and column of the value; a key the record does not
// have fails at its own position and lists the keys it does have. Keys left out keep the record's
// defaults (a list entry starts as a default-constructed record). Assets named inside records are
// loaded ahead, like those of any field.
//
// Included by Reflection.h; nothing else needs to include it.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/Reflection.h"

namespace engine {

template <class R>
class RecordBuilder;

template <class R>
struct RecordFieldInfo {
    std::string name;
    std::function<void(R&, const JsonValue&, LoadContext&)> read;
    std::function<JsonValue(const R&)> write;
    std::function<void(const JsonValue&, LoadContext&)> preload;  // empty when the field names no asset
};

// The fields of one record type, gathered once from its Reflect on first use (thread-safe: a
// loading thread may be the first to read such a field).
template <class R>
class RecordInfo {
public:
    static const RecordInfo& Get() {
        static const RecordInfo info = [] {
            RecordInfo built;
            RecordBuilder<R> builder(built);
            R::Reflect(builder);
            return built;
        }();
        return info;
    }

    const std::string& Name() const { return _name; }
    const std::vector<RecordFieldInfo<R>>& Fields() const { return _fields; }
    const RecordFieldInfo<R>* FindField(std::string_view name) const {
        for (const RecordFieldInfo<R>& f : _fields)
            if (f.name == name) return &f;
        return nullptr;
    }
    // "type, color, content" for messages that say what a record may hold.
    std::string FieldNames() const {
        std::string names;
        for (const RecordFieldInfo<R>& f : _fields) names += (names.empty() ? "" : ", ") + f.name;
        return names;
    }

private:
    friend class RecordBuilder<R>;
    std::string _name = "a record";
    std::vector<RecordFieldInfo<R>> _fields;
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo<R>& info) : _info(info) {}

    // The name messages use for the record ("LocalizedInput").
    RecordBuilder& Name(std::string name) {
        _info._name = std::move(name);
        return *this;
    }

    template <class V>
    RecordBuilder& Field(std::string name, V R::*member) {
        RecordFieldInfo<R> f;
        f.name = std::move(name);
        f.read = [member](R& record, const JsonValue& v, LoadContext& ctx) { FieldCodec<V>::Read(record.*member, v, ctx); };
        f.write = [member](const R& record) { return FieldCodec<V>::Write(record.*member); };
        if constexpr (requires(const JsonValue& v, LoadContext& ctx) { FieldCodec<V>::Preload(v, ctx); }) {
            f.preload = [](const JsonValue& v, LoadContext& ctx) { FieldCodec<V>::Preload(v, ctx); };
        }
        for (RecordFieldInfo<R>& existing : _info._fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        }
        _info._fields.push_back(std::move(f));
        return *this;
    }

private:
    RecordInfo<R>& _info;
};

// A record is any class with `static void Reflect(RecordBuilder<R>&)`; components reflect through
// TypeBuilder instead and never match.
template <class R>
concept ContentRecord = std::is_class_v<R> && requires(RecordBuilder<R>& b) { R::Reflect(b); };

template <class R>
struct FieldCodec<R, std::enable_if_t<ContentRecord<R>>> {
    static void Read(R& out, const JsonValue& v, LoadContext& ctx) {
        const RecordInfo<R>& info = RecordInfo<R>::Get();
        if (!v.IsObject()) ctx.Fail(v, "expected " + info.Name() + " as an object {" + info.FieldNames() + "}");
        for (const auto& [key, value] : v.Members()) {
            const RecordFieldInfo<R>* f = info.FindField(key);
            if (!f) ctx.Fail(value, info.Name() + " has no field \"" + key + "\" (it has: " + info.FieldNames() + ")");
            f->read(out, value, ctx);
        }
    }
    static JsonValue Write(const R& record) {
        JsonValue o = JsonValue::MakeObject();
        for (const RecordFieldInfo<R>& f : RecordInfo<R>::Get().Fields()) o.Set(f.name, f.write(record));
        return o;
    }
    static void Preload(const JsonValue& v, LoadContext& ctx) {
        if (!v.IsObject()) return;  // Read reports it
        const RecordInfo<R>& info = RecordInfo<R>::Get();
        for (const auto& [key, value] : v.Members())
            if (const RecordFieldInfo<R>* f = info.FindField(key); f && f->preload) f->preload(value, ctx);
    }
};

}  // namespace engine
