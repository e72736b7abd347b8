#pragma once
// Where a block of text sits inside its box. Content files name alignments by the constants
// below ("TopLeft", "Baseline", ...), so the names are part of the file format: renaming one
// breaks saved content.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/AsciiText.h"

namespace richtext {

enum class HorizontalAlignment { Left, Center, Right, Justified };
enum class VerticalAlignment { Top, Middle, Baseline, Bottom };

struct TextAlignment {
    HorizontalAlignment h = HorizontalAlignment::Left;
    VerticalAlignment v = VerticalAlignment::Top;

    bool operator==(const TextAlignment&) const = default;

    static const TextAlignment TopLeft;
    static const TextAlignment Top;
    static const TextAlignment TopRight;
    static const TextAlignment TopJustified;
    // The middle row goes without a prefix: it is the usual case for labels.
    static const TextAlignment Left;
    static const TextAlignment Center;
    static const TextAlignment Right;
    static const TextAlignment Justified;
    static const TextAlignment BaselineLeft;
    static const TextAlignment Baseline;
    static const TextAlignment BaselineRight;
    static const TextAlignment BaselineJustified;
    static const TextAlignment BottomLeft;
    static const TextAlignment Bottom;
    static const TextAlignment BottomRight;
    static const TextAlignment BottomJustified;
};

inline constexpr TextAlignment TextAlignment::TopLeft{HorizontalAlignment::Left, VerticalAlignment::Top};
inline constexpr TextAlignment TextAlignment::Top{HorizontalAlignment::Center, VerticalAlignment::Top};
inline constexpr TextAlignment TextAlignment::TopRight{HorizontalAlignment::Right, VerticalAlignment::Top};
inline constexpr TextAlignment TextAlignment::TopJustified{HorizontalAlignment::Justified, VerticalAlignment::Top};
inline constexpr TextAlignment TextAlignment::Left{HorizontalAlignment::Left, VerticalAlignment::Middle};
inline constexpr TextAlignment TextAlignment::Center{HorizontalAlignment::Center, VerticalAlignment::Middle};
inline constexpr TextAlignment TextAlignment::Right{HorizontalAlignment::Right, VerticalAlignment::Middle};
inline constexpr TextAlignment TextAlignment::Justified{HorizontalAlignment::Justified, VerticalAlignment::Middle};
inline constexpr TextAlignment TextAlignment::BaselineLeft{HorizontalAlignment::Left, VerticalAlignment::Baseline};
inline constexpr TextAlignment TextAlignment::Baseline{HorizontalAlignment::Center, VerticalAlignment::Baseline};
inline constexpr TextAlignment TextAlignment::BaselineRight{HorizontalAlignment::Right, VerticalAlignment::Baseline};
inline constexpr TextAlignment TextAlignment::BaselineJustified{HorizontalAlignment::Justified, VerticalAlignment::Baseline};
inline constexpr TextAlignment TextAlignment::BottomLeft{HorizontalAlignment::Left, VerticalAlignment::Bottom};
inline constexpr TextAlignment TextAlignment::Bottom{HorizontalAlignment::Center, VerticalAlignment::Bottom};
inline constexpr TextAlignment TextAlignment::BottomRight{HorizontalAlignment::Right, VerticalAlignment::Bottom};
inline constexpr TextAlignment TextAlignment::BottomJustified{HorizontalAlignment::Justified, VerticalAlignment::Bottom};

namespace detail {

struct NamedAlignment {
    std::string_view name;
    TextAlignment alignment;
};

inline constexpr std::array<NamedAlignment, 16> ALIGNMENT_NAMES{{
    {"TopLeft", TextAlignment::TopLeft},
    {"Top", TextAlignment::Top},
    {"TopRight", TextAlignment::TopRight},
    {"TopJustified", TextAlignment::TopJustified},
    {"Left", TextAlignment::Left},
    {"Center", TextAlignment::Center},
    {"Right", TextAlignment::Right},
    {"Justified", TextAlignment::Justified},
    {"BaselineLeft", TextAlignment::BaselineLeft},
    {"Baseline", TextAlignment::Baseline},
    {"BaselineRight", TextAlignment::BaselineRight},
    {"BaselineJustified", TextAlignment::BaselineJustified},
    {"BottomLeft", TextAlignment::BottomLeft},
    {"Bottom", TextAlignment::Bottom},
    {"BottomRight", TextAlignment::BottomRight},
    {"BottomJustified", TextAlignment::BottomJustified},
}};

// Hand-edited files write "top-left", "Top Left" or "TOP_LEFT" as often as "TopLeft".
constexpr bool SameAlignmentName(std::string_view written, std::string_view canonical) {
    size_t c = 0;
    for (const char ch : written) {
        if (ch == ' ' || ch == '-' || ch == '_') continue;
        if (c >= canonical.size() || engine::AsciiLower(ch) != engine::AsciiLower(canonical[c])) return false;
        ++c;
    }
    return c == canonical.size();
}

}  // namespace detail

// Leaves `out` untouched and returns false for a name that is none of the sixteen; the caller
// knows which file and field it came from and reports it.
inline bool ParseAlignment(std::string_view name, TextAlignment& out) {
    for (const auto& entry : detail::ALIGNMENT_NAMES) {
        if (detail::SameAlignmentName(name, entry.name)) {
            out = entry.alignment;
            return true;
        }
    }
    return false;
}

inline std::string AlignmentName(TextAlignment alignment) {
    for (const auto& entry : detail::ALIGNMENT_NAMES) {
        if (entry.alignment == alignment) return std::string(entry.name);
    }
    // Only reachable with enum values cast from out-of-range integers.
    return "TopLeft";
}

}  // namespace richtext
