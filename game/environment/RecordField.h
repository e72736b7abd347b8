#pragma once
// Plain records inside a behaviour's designer fields (a building's floors, a tag list's entries),
// read from content as JSON objects whose keys are the record's field names:
//
//   struct Floor { std::string FloorName = "New Floor"; int FloorNum = 0; };
//   template <> struct game::RecordLayout<Floor> {
//       static constexpr auto members = std::tuple{game::Member("FloorName", &Floor::FloorName),
//                                                  game::Member("FloorNum", &Floor::FloorNum)};
//   };
//   ... t.Field("Floors", &Building::Floors)  // [{"FloorName": "Ground", "FloorNum": 0}, ...]
//
// Each member is read with its own FieldCodec, so references, assets, enums and nested records
// work inside records as they do on behaviours. A key the record does not have is a content error
// naming it; a key left out keeps the record's default. Include where the Reflect that names the
// record is compiled, after the record's RecordLayout.
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/content/Reflection.h"

namespace game {

template <class R, class V>
struct RecordMember {
    const char* name;
    V R::*member;
    using Value = V;
};

template <class R, class V>
constexpr RecordMember<R, V> Member(const char* name, V R::*member) {
    return {name, member};
}

template <class R>
struct RecordLayout;

template <class R>
concept Record = requires { RecordLayout<R>::members; };

}  // namespace game

namespace engine {

template <game::Record R>
struct FieldCodec<R> {
    static void Read(R& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsObject()) ctx.Fail(v, "expected an object with the fields " + Names());
        for (const auto& [key, value] : v.Members()) {
            bool known = false;
            std::apply([&](const auto&... m) { ((known = known || ReadIf(m, key, out, value, ctx)), ...); }, game::RecordLayout<R>::members);
            if (!known) ctx.Fail(value, "unknown field \"" + key + "\" (expected one of " + Names() + ")");
        }
    }
    static JsonValue Write(const R& r) {
        JsonValue o = JsonValue::MakeObject();
        std::apply([&](const auto&... m) {
            (o.Set(m.name, FieldCodec<typename std::remove_cvref_t<decltype(m)>::Value>::Write(r.*(m.member))), ...);
        }, game::RecordLayout<R>::members);
        return o;
    }
    static void Preload(const JsonValue& v, LoadContext& ctx) {
        if (!v.IsObject()) return;
        std::apply([&](const auto&... m) { (PreloadIf(m, v, ctx), ...); }, game::RecordLayout<R>::members);
    }

private:
    template <class M>
    static bool ReadIf(const M& m, const std::string& key, R& out, const JsonValue& value, LoadContext& ctx) {
        if (key != m.name) return false;
        FieldCodec<typename M::Value>::Read(out.*(m.member), value, ctx);
        return true;
    }
    template <class M>
    static void PreloadIf(const M& m, const JsonValue& v, LoadContext& ctx) {
        using Codec = FieldCodec<typename M::Value>;
        if constexpr (requires { Codec::Preload(v, ctx); }) {
            if (const JsonValue* value = v.Find(m.name)) Codec::Preload(*value, ctx);
        }
    }
    static std::string Names() {
        std::string names;
        std::apply([&](const auto&... m) { ((names += (names.empty() ? "\"" : ", \"") + std::string(m.name) + "\""), ...); },
                   game::RecordLayout<R>::members);
        return names;
    }
};

}  // namespace engine
