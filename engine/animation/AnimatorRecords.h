#pragma once
// How an animator's parameters, states and transitions are written in content and read back:
// every key checked, every mistake at its file:line:column.
#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"

namespace engine {

// "Bool", "Float", "Int" or "Trigger", as content writes them.
const char* AnimatorParameterTypeName(AnimatorParameterType type);

template <>
struct FieldCodec<AnimatorParameter> {
    static void Read(AnimatorParameter& out, const JsonValue& v, LoadContext& ctx);
    static JsonValue Write(const AnimatorParameter& value);
};

template <>
struct FieldCodec<AnimatorState> {
    static void Read(AnimatorState& out, const JsonValue& v, LoadContext& ctx);
    static JsonValue Write(const AnimatorState& value);
};

template <>
struct FieldCodec<AnimatorTransition> {
    static void Read(AnimatorTransition& out, const JsonValue& v, LoadContext& ctx);
    static JsonValue Write(const AnimatorTransition& value);
};

}  // namespace engine
