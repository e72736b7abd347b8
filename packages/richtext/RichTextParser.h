#pragma once
// Turns composed text with inline style tags into runs the text renderer can draw one style at
// a time. Writers and translators type these tags by hand, so a tag the parser does not
// understand is shown as it was written instead of vanishing: the mistake stays visible on
// screen and nothing they wrote is lost.
//
//   <color=#RRGGBB> <color=#RRGGBBAA> <color="#RRGGBB"> <color=red> ... </color>
//   <size=24> <size=150%> <size=+4> <size=-2> ... </size>
//   <b> ... </b>   <i> ... </i>
//
// Each tag kind nests on its own stack; a closing tag ends the most recent open tag of its
// kind. Tags still open at the end simply run to the end.
#include <string>
#include <string_view>
#include <vector>

namespace richtext {

// The colour of a run, channels 0..1. Colour values in tags are read by the engine's colour
// parser, so a colour name means the same in a tag as in a content field.
struct RunColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const RunColor&) const = default;
};

// Sizes a tag may produce. An absolute size outside (0, MAX_TEXT_SIZE] is a typo that would ask
// the glyph cache for absurd bitmaps, so that tag is shown as text. A relative size is clamped
// into [MIN_TEXT_SIZE, MAX_TEXT_SIZE] instead: whether it is sensible depends on the base size,
// and the same markup should not break on one label and work on another.
inline constexpr float MIN_TEXT_SIZE = 1.0f;
inline constexpr float MAX_TEXT_SIZE = 1000.0f;

struct TextRun {
    std::string text;  // always well-formed UTF-8
    RunColor color;    // the base colour unless hasColor
    float size = 0.0f; // the base size unless hasSize
    bool hasColor = false;
    bool hasSize = false;
    bool bold = false;
    bool italic = false;

    bool SameStyle(const TextRun& other) const;
};

struct ParsedText {
    std::vector<TextRun> runs;  // never empty strings; neighbours never share a style
    std::string plainText;      // the runs' text joined, in order
    // One line per tag shown as text or byte sequence replaced, for the owner to log with its
    // own name; parsing itself logs nothing because text may be re-parsed every frame.
    std::vector<std::string> warnings;
};

ParsedText Parse(std::string_view markup, RunColor baseColor, float baseSize);

// Same result as Parse, written into `out` so a text that changes often reuses the storage of
// its previous runs.
void ParseInto(std::string_view markup, RunColor baseColor, float baseSize, ParsedText& out);

// The text a reader sees, tags removed; broken tags stay, as they do on screen.
std::string StripTags(std::string_view markup);

// The tags Parse acts on, for code that moves the characters of a text around and must keep the
// tags where they were (see MarkupStyles.h).
enum class TagKind { Color, Size, Bold, Italic };

struct MarkupTag {
    size_t begin = 0;  // byte range of the whole "<...>" in the markup
    size_t end = 0;
    TagKind kind = TagKind::Bold;
    bool open = true;
};

// Replaces `out` with the recognised tags of `markup` in order. Everything between them,
// broken tags included, is text.
void FindTags(std::string_view markup, std::vector<MarkupTag>& out);
// "</color>", "</size>", "</b>", "</i>".
std::string_view ClosingTag(TagKind kind);

// For a right-to-left component whose text is stored in reading order and was not already
// laid out for display: mirrors it so a left-to-right renderer draws it right to left. Runs
// swap order and each run's codepoints are reversed (whole codepoints, never bytes), and
// plainText is rebuilt to match. It is a plain mirror, not bidirectional reordering: numbers and
// embedded left-to-right words come out reversed too, so text that mixes directions should be
// laid out for display beforehand and this left off.
void ReverseForRightToLeft(ParsedText& text);

}  // namespace richtext
