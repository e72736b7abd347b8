#pragma once
// How a KeyCode is read from and written to content: the key's engine name ("E", "Alpha1",
// "F5"), "None", or the key's number. Include in the source files whose Reflect names a KeyCode.
#include <string>

#include "engine/content/Reflection.h"
#include "game/environment/KeyCode.h"

namespace engine {

template <>
struct FieldCodec<game::KeyCode> {
    static void Read(game::KeyCode& out, const JsonValue& v, LoadContext& ctx) {
        if (v.IsString()) {
            if (v.AsString() == "None") {
                out = game::KeyCode{};
                return;
            }
            if (std::optional<Key> key = ParseKey(v.AsString())) {
                out = game::KeyCode(*key);
                return;
            }
            ctx.Fail(v, "unknown key \"" + v.AsString() + "\" (expected a key name such as \"E\", \"F1\", \"Alpha1\" or \"LeftShift\", or \"None\")");
        }
        if (v.IsInteger()) {
            const long long code = v.AsInt();
            if (code != game::KeyCode::NONE && (code < 0 || code >= static_cast<long long>(KEY_COUNT)))
                ctx.Fail(v, "no key has the number " + std::to_string(code));
            out.code = static_cast<int>(code);
            return;
        }
        ctx.Fail(v, "expected a key name");
    }
    static JsonValue Write(const game::KeyCode& k) {
        return JsonValue::MakeString(k.IsNone() ? std::string("None") : std::string(KeyName(k.Key())));
    }
};

}  // namespace engine
