#pragma once
// Lets components keep a TextAlignment as a content field, written by name ("BaselineRight").
// Include it wherever a component's Reflect lists such a field.
#include <string>

#include "engine/content/Reflection.h"
#include "packages/richtext/TextAlignment.h"

namespace engine {

template <>
struct FieldCodec<richtext::TextAlignment> {
    static void Read(richtext::TextAlignment& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsString()) ctx.Fail(v, "expected an alignment name such as \"TopLeft\" or \"BaselineRight\"");
        if (!richtext::ParseAlignment(v.AsString(), out)) {
            std::string names;
            for (const auto& entry : richtext::detail::ALIGNMENT_NAMES) names += (names.empty() ? "" : ", ") + std::string(entry.name);
            ctx.Fail(v, "unknown alignment \"" + v.AsString() + "\" (expected one of: " + names + ")");
        }
    }
    static JsonValue Write(const richtext::TextAlignment& a) { return JsonValue::MakeString(richtext::AlignmentName(a)); }
};

}  // namespace engine
