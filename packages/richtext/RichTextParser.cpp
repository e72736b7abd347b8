/*
 * Reads style tags out of markup and produces runs of equally styled text, a plain text and a list
 * of warnings. Scan is the single reader: it finds each "<...>", asks ReadTag whether it counts,
 * and reports text, tags and problems to a visitor while StyleState follows the open tags.
 * ParseInto plugs in a RunWriter and FindTags a plain list, so both agree on what is a tag. A tag
 * that is not recognised is never dropped but stays in the text as written.
 */
#include "packages/richtext/RichTextParser.h"

#include "engine/core/AsciiText.h"
#include "engine/core/Utf8.h"
#include "engine/math/Color.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace richtext {
namespace {

// A pasted block of broken markup should not turn into thousands of log lines.
constexpr size_t MAX_WARNINGS = 16;
// Enough of a broken tag to find it in the source text.
constexpr size_t MAX_QUOTED_TAG = 48;

// What one recognised tag does. The colour and size are set only for an opening tag of that kind,
// and the size is already absolute: relative values are resolved when the tag is read.
struct TagAction {
    bool open = true;
    TagKind kind = TagKind::Bold;
    RunColor color;
    float size = 0.0f;
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Removes one pair of matching quotes. A single quote character on its own, or two different ones,
// is left in place and makes the value fail later.
std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// Only a '<' followed by a letter (or "</" and a letter) reads as an attempted tag; "3 < 4" and
// "<3" are ordinary prose and are not worth a warning.
bool LooksLikeTag(std::string_view afterLess) {
    if (!afterLess.empty() && afterLess.front() == '/') afterLess.remove_prefix(1);
    return !afterLess.empty() && IsAsciiLetter(afterLess.front());
}

std::optional<RunColor> ParseColorValue(std::string_view value) {
    engine::Color color;
    if (!engine::ParseHtmlColor(Unquote(Trim(value)), color)) return std::nullopt;
    return RunColor{color.r, color.g, color.b, color.a};
}

// The whole text must be a finite number: "12px" stops before the end and fails, and so do "inf"
// and "nan", which from_chars itself accepts.
std::optional<float> ParseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Accepts a percentage, a signed change or an absolute size. With a current size of 36, "50%"
// gives 18, "+4" gives 40 and "20" gives 20. Relative forms build on the innermost open size and
// not on the base size, so "50%" inside "50%" is a quarter, limits aside.
std::optional<float> ParseSizeValue(std::string_view value, float currentSize) {
    value = Unquote(Trim(value));
    if (value.empty()) return std::nullopt;
    // Tested before the sign, so "-50%" is rejected as a negative percentage and not taken as a
    // decrease.
    if (value.back() == '%') {
        const auto percent = ParseNumber(value.substr(0, value.size() - 1));
        if (!percent || *percent < 0.0f) return std::nullopt;
        return std::clamp(currentSize * *percent / 100.0f, MIN_TEXT_SIZE, MAX_TEXT_SIZE);
    }
    if (value.front() == '+' || value.front() == '-') {
        // from_chars takes a leading '-' but not a '+'.
        const auto delta = ParseNumber(value.front() == '+' ? value.substr(1) : value);
        if (!delta) return std::nullopt;
        return std::clamp(currentSize + *delta, MIN_TEXT_SIZE, MAX_TEXT_SIZE);
    }
    const auto absolute = ParseNumber(value);
    // Range is checked against fixed limits only, never against the current size. Relative forms
    // clamp for the same reason: whether a tag is recognised must not depend on the base size,
    // because FindTags works with a made-up one.
    if (!absolute || *absolute <= 0.0f || *absolute > MAX_TEXT_SIZE) return std::nullopt;
    return *absolute;
}

// The tags in effect at one point of the text.
class StyleState {
public:
    StyleState(RunColor baseColor, float baseSize) : _baseColor(baseColor), _baseSize(baseSize) {}

    float CurrentSize() const { return _sizes.empty() ? _baseSize : _sizes.back(); }

    // Guards Apply: a closing tag may be applied only when this is true for its kind.
    bool HasOpen(TagKind kind) const {
        switch (kind) {
            case TagKind::Color: return !_colors.empty();
            case TagKind::Size: return !_sizes.empty();
            case TagKind::Bold: return _boldDepth > 0;
            case TagKind::Italic: return _italicDepth > 0;
        }
        return false;
    }

    // Each kind is tracked on its own, so "<b><i></b>" ends bold and leaves italic on. Closing
    // pops without a check, and pop_back on an empty vector is undefined; ReadTag has to refuse
    // such tags first.
    void Apply(const TagAction& action) {
        switch (action.kind) {
            case TagKind::Color:
                if (action.open) _colors.push_back(action.color); else _colors.pop_back();
                break;
            case TagKind::Size:
                if (action.open) _sizes.push_back(action.size); else _sizes.pop_back();
                break;
            case TagKind::Bold: _boldDepth += action.open ? 1 : -1; break;
            case TagKind::Italic: _italicDepth += action.open ? 1 : -1; break;
        }
    }

    // Sets the style fields and leaves the run's text alone. hasColor and hasSize tell a tagged
    // value from the base value even when the two are equal.
    void WriteStyle(TextRun& run) const {
        run.hasColor = !_colors.empty();
        run.color = run.hasColor ? _colors.back() : _baseColor;
        run.hasSize = !_sizes.empty();
        run.size = CurrentSize();
        run.bold = _boldDepth > 0;
        run.italic = _italicDepth > 0;
    }

private:
    RunColor _baseColor;
    float _baseSize;
    std::vector<RunColor> _colors;
    std::vector<float> _sizes;
    int _boldDepth = 0;
    int _italicDepth = 0;
};

// Reads the inside of one "<...>". On failure returns nullopt and says why in `problem`.
std::optional<TagAction> ReadTag(std::string_view content, const StyleState& state, std::string_view& problem) {
    // content is the text between the brackets, such as "/b" or "size=50%". state must still be as
    // it was before this tag, since both the closing check and relative sizes look at it.
    TagAction action;
    action.open = !(content.size() > 0 && content.front() == '/');
    if (!action.open) content.remove_prefix(1);

    const size_t equals = content.find('=');
    // The name is compared as written, without trimming: "b " with a trailing space is an unknown
    // tag. Without a '=' substr takes the whole content.
    const std::string_view name = content.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? content.substr(equals + 1) : std::string_view();

    if (engine::EqualsIgnoringAsciiCase(name, "color")) {
        action.kind = TagKind::Color;
    } else if (engine::EqualsIgnoringAsciiCase(name, "size")) {
        action.kind = TagKind::Size;
    } else if (engine::EqualsIgnoringAsciiCase(name, "b")) {
        action.kind = TagKind::Bold;
    } else if (engine::EqualsIgnoringAsciiCase(name, "i")) {
        action.kind = TagKind::Italic;
    } else {
        problem = "unknown tag";
        return std::nullopt;
    }

    if (!action.open) {
        if (hasValue) {
            problem = "closing tag with a value";
            return std::nullopt;
        }
        if (!state.HasOpen(action.kind)) {
            problem = "closing tag with nothing open";
            return std::nullopt;
        }
        return action;
    }

    const bool needsValue = action.kind == TagKind::Color || action.kind == TagKind::Size;
    // Catches both mistakes at once: "<color>" lacks its value and "<b=1>" has one too many.
    if (needsValue != hasValue) {
        problem = needsValue ? "tag needs a value" : "tag takes no value";
        return std::nullopt;
    }
    if (action.kind == TagKind::Color) {
        const auto color = ParseColorValue(value);
        if (!color) {
            problem = "bad colour value";
            return std::nullopt;
        }
        action.color = *color;
    } else if (action.kind == TagKind::Size) {
        const auto size = ParseSizeValue(value, state.CurrentSize());
        if (!size) {
            problem = "bad size value";
            return std::nullopt;
        }
        action.size = *size;
    }
    return action;
}

// Collects text into runs, merging with the previous run when the style has not changed.
// Runs left in `out` from an earlier parse are reused so their strings keep their capacity.
class RunWriter {
public:
    // Leaves the old runs in place for reuse, so until Finish is called the list may still end in
    // runs of the earlier parse.
    explicit RunWriter(ParsedText& out) : _out(out) {
        _out.plainText.clear();
        _out.warnings.clear();
    }

    void Append(std::string_view bytes, const StyleState& state, size_t offset) {
        // An empty stretch must not start a run. In "a<b></b>c" nothing is written as bold, and c
        // then joins a in one run.
        if (bytes.empty()) return;
        state.WriteStyle(_probe);
        if (_used == 0 || !_out.runs[_used - 1].SameStyle(_probe)) {
            if (_used == _out.runs.size()) _out.runs.emplace_back();
            TextRun& run = _out.runs[_used++];
            run.text.clear();
            state.WriteStyle(run);
        }
        TextRun& run = _out.runs[_used - 1];
        // Only what was really added to the run is copied on, replacements included, so plainText
        // stays equal to the texts of all runs joined together.
        const size_t before = run.text.size();
        if (!engine::AppendValidUtf8(run.text, bytes)) {
            Warn("invalid UTF-8 replaced with U+FFFD", offset, {});
        }
        _out.plainText.append(run.text, before, std::string::npos);
    }

    // Lists up to 16 problems. The next one adds the closing note, which brings the list to 17
    // entries, and later ones return at the first check.
    void Warn(std::string_view problem, size_t offset, std::string_view quoted) {
        if (_out.warnings.size() > MAX_WARNINGS) return;
        if (_out.warnings.size() == MAX_WARNINGS) {
            _out.warnings.emplace_back("further problems in this text not listed");
            return;
        }
        std::string line(problem);
        if (!quoted.empty()) {
            line += " '";
            // The cut at 48 bytes can fall inside a character, so the quoted part goes through the
            // validating append.
            engine::AppendValidUtf8(line, quoted.substr(0, MAX_QUOTED_TAG));
            if (quoted.size() > MAX_QUOTED_TAG) line += "...";
            line += "' shown as text";
        }
        line += " (at byte " + std::to_string(offset) + ")";
        _out.warnings.push_back(std::move(line));
    }

    // Drops the runs that this parse did not reuse.
    void Finish() { _out.runs.resize(_used); }

private:
    ParsedText& _out;
    size_t _used = 0;
    TextRun _probe;
};

// Walks the markup once and hands the visitor, in order, each stretch of text (broken tags stay
// inside it) and each tag the parser acts on. `state` follows the tags, so a closing tag with
// nothing open is judged the same way wherever the markup is read.
template <typename Visitor>
void Scan(std::string_view markup, StyleState& state, Visitor& visitor) {
    // Text from `pending` up to the next recognised tag is in the style before that tag.
    size_t pending = 0;
    size_t at = 0;
    while (true) {
        const size_t less = markup.find('<', at);
        if (less == std::string_view::npos) break;
        // Stops at a second '<' as well, so a stray one cannot swallow a real tag: in "a < b <i>c"
        // the first '<' is passed over as text and the search finds "<i>" next.
        const size_t close = markup.find_first_of("<>", less + 1);
        if (close == std::string_view::npos || markup[close] == '<') {
            if (LooksLikeTag(markup.substr(less + 1))) {
                const size_t end = close == std::string_view::npos ? markup.size() : close;
                visitor.Warn("unterminated tag", less, markup.substr(less, end - less));
            }
            at = less + 1;
            continue;
        }

        const std::string_view content = markup.substr(less + 1, close - less - 1);
        std::string_view problem;
        const auto action = ReadTag(content, state, problem);
        if (action) {
            // The order matters: the text before the tag has to be written in the old style, so
            // Apply comes last.
            visitor.Text(markup, pending, less);
            visitor.Tag(*action, less, close + 1);
            state.Apply(*action);
            // Moves only past recognised tags. In "x<foo>y" it stays at the start, and the whole
            // of it goes out as one stretch.
            pending = close + 1;
        } else if (LooksLikeTag(content)) {
            visitor.Warn(problem, less, markup.substr(less, close - less + 1));
        }
        at = close + 1;
    }
    // The rest of the text; tags still open here simply last to the end, without a warning.
    visitor.Text(markup, pending, markup.size());
}

}  // namespace

bool TextRun::SameStyle(const TextRun& other) const {
    return color == other.color && size == other.size && hasColor == other.hasColor &&
           hasSize == other.hasSize && bold == other.bold && italic == other.italic;
}

// Replaces the contents of out and reuses its storage. The visitor refers to the same state that
// Scan updates, so each stretch is written in the style in force at that point.
void ParseInto(std::string_view markup, RunColor baseColor, float baseSize, ParsedText& out) {
    StyleState state(baseColor, baseSize);
    RunWriter writer(out);
    struct Visitor {
        RunWriter& writer;
        const StyleState& state;
        // The offset is the start of the stretch, so a warning about bad UTF-8 names where the
        // stretch begins and not the bad byte itself.
        void Text(std::string_view markup, size_t begin, size_t end) { writer.Append(markup.substr(begin, end - begin), state, begin); }
        void Tag(const TagAction&, size_t, size_t) {}
        void Warn(std::string_view problem, size_t offset, std::string_view quoted) { writer.Warn(problem, offset, quoted); }
    } visitor{writer, state};
    Scan(markup, state, visitor);
    writer.Finish();
}

void FindTags(std::string_view markup, std::vector<MarkupTag>& out) {
    out.clear();
    // Base values do not change which tags are recognised: relative sizes clamp, never fail.
    StyleState state(RunColor{}, 16.0f);
    struct Visitor {
        std::vector<MarkupTag>& tags;
        void Text(std::string_view, size_t, size_t) {}
        // The range is half open and includes the brackets: in "a<b>c" the tag spans 1 to 4.
        void Tag(const TagAction& action, size_t begin, size_t end) { tags.push_back({begin, end, action.kind, action.open}); }
        void Warn(std::string_view, size_t, std::string_view) {}
    } visitor{out};
    Scan(markup, state, visitor);
}

// The lower-case form, however the opening tag was spelled; tag names are matched without regard
// to case, so it still closes it.
std::string_view ClosingTag(TagKind kind) {
    switch (kind) {
        case TagKind::Color: return "</color>";
        case TagKind::Size: return "</size>";
        case TagKind::Bold: return "</b>";
        case TagKind::Italic: return "</i>";
    }
    return {};
}

ParsedText Parse(std::string_view markup, RunColor baseColor, float baseSize) {
    ParsedText out;
    ParseInto(markup, baseColor, baseSize, out);
    return out;
}

std::string StripTags(std::string_view markup) {
    // Base values do not change which tags are recognised: relative sizes clamp, never fail.
    ParsedText parsed;
    // Unrecognised tags are part of the text and survive, and bad bytes come back as U+FFFD.
    ParseInto(markup, RunColor{}, 16.0f, parsed);
    return std::move(parsed.plainText);
}

// Reverses the order of the runs and the characters within each, so styles stay with their
// characters: bold "ab" followed by "c" becomes "c" followed by bold "ba". It works on codepoints,
// since turning bytes around would break multi-byte characters, and rebuilds plainText from the
// new runs. Warnings are untouched, and their offsets still refer to the markup as it was read.
void ReverseForRightToLeft(ParsedText& text) {
    std::reverse(text.runs.begin(), text.runs.end());
    std::u32string codepoints;
    text.plainText.clear();
    for (TextRun& run : text.runs) {
        engine::DecodeUtf8(run.text, codepoints);
        std::reverse(codepoints.begin(), codepoints.end());
        run.text.clear();
        for (const char32_t codepoint : codepoints) engine::AppendUtf8(run.text, codepoint);
        text.plainText += run.text;
    }
}

}  // namespace richtext
