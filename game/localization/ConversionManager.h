#pragma once
// Conversions between values and the text forms the game writes into rich-text tags, stored lines
// and log lines.
//
// Numbers are always written and read with '.' as the decimal mark, whatever the machine's locale:
// the same text must mean the same value on every device, or a line stored on one machine reads
// back as something else on another.
//
// The parsers take text from outside (stored preferences, content, players' machines), so none of
// them fails: a text that is empty, too short, cut, or holds something other than a number gives
// the documented default below, and the caller goes on. None of them reads past its input.
//
//   text of a colour:      white (1, 1, 1, 1)
//   text of a vector:      zero
//   bool / int / float:    false / 0 / 0 (also for numbers out of range, NaN and infinities)
//   enum name:             the fallback given (the enum's first value by default)
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace game {

class ConversionManager {
public:
    ConversionManager() = delete;

    // ---- colours ----
    // "RRGGBB" in upper-case hex; alpha is dropped.
    static std::string ColorToHex(const engine::Color32& color);
    // Into `out` (cleared first), so a caller that renders every frame keeps its buffer.
    static void ColorToHex(const engine::Color32& color, std::string& out);
    // Each channel clamped to 0..1, times 255, to the nearest integer with ties to the even one
    // (0.5 gives 128); NaN gives 0.
    static engine::Color32 ToColor32(const engine::Color& color);
    // "RRGGBB" (a leading '#' is allowed, hex digits in either case), alpha 1. Anything else
    // (fewer than six digits, a character that is not hex) gives white.
    static engine::Color HexToColor(std::string_view hex);
    // "r, g, b, a" with each channel in its shortest exact form ("1, 0.5, 0, 1").
    static std::string GetColor(const engine::Color& value);
    // "r, g, b, a" split at ", " or ","; the first four pieces are read, more are ignored. Empty
    // text, fewer than four pieces or a piece that is not a number give white.
    static engine::Color GetColor(std::string_view value);
    // 0..255 channels of a vector to a colour, alpha 1.
    static engine::Color GetColor(const engine::Vector3& channels);
    // "r_g_b_a", each channel with two decimals ("1.00_0.50_0.00_1.00").
    static std::string ColorToString(const engine::Color& color);
    // The form ColorToString writes; malformed text gives white.
    static engine::Color StringToColor(std::string_view colorString);

    // ---- vectors, rotations, transforms ----
    // "(x, y)" / "(x, y, z)" with two decimals: the form log lines show.
    static std::string GetVector2(const engine::Vector2& value);
    static std::string GetVector3(const engine::Vector3& value);
    // "(1.5, 2)" or "[1.5, 2]" (brackets optional); malformed text gives zero.
    static engine::Vector2 GetVector2(std::string_view value);
    static engine::Vector3 GetVector3(std::string_view value);
    // "(x, y, z, w)" with five decimals: the quaternion itself, which is what a rotation field holds.
    static std::string GetRotation(const engine::Quaternion& rotation);
    // "Hinge (Transform)": the object's name and what it is, as log lines name a transform.
    static std::string GetTransform(const engine::Transform& transform);
    // "Player (CapsuleCollider)": the object's name and the component's type name.
    static std::string GetComponent(const engine::Component& component);

    // ---- lists ----
    // The pieces between each `divider`; empty pieces are kept, so "a,,b" has three and "" has one.
    static std::vector<std::string> GetList(std::string_view value, char divider);
    // The inverse of GetList.
    static std::string ListToString(const std::vector<std::string>& pieces, char divider);

    // ---- plain values ----
    // "True" / "False" in any letter case, spaces around allowed.
    static bool GetBool(std::string_view value);
    static int GetInt(std::string_view value);
    static float GetFloat(std::string_view value);
    // False (out untouched) when `value` is not a finite number written in full.
    static bool TryGetFloat(std::string_view value, float& out);

    // The value of enum T whose content name (engine::RegisterEnum) equals `value`, ignoring
    // letter case; `fallback` when no value has that name.
    template <class T>
    static T ParseEnum(std::string_view value, T fallback = T{}) {
        for (const auto& [name, v] : engine::EnumNames<T>::Table())
            if (SameIgnoringCase(name, value)) return v;
        return fallback;
    }

private:
    static bool SameIgnoringCase(std::string_view a, std::string_view b);
};

}  // namespace game
