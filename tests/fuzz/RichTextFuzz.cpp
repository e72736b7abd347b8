// Rich-text tags as writers and translators type them. The runs a renderer gets are well formed
// whatever the markup; re-parsing into a used buffer gives what a fresh parse gives; mirroring
// keeps the text and its tags.
#include <algorithm>
#include <string>

#include "engine/core/Utf8.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "packages/richtext/MarkupStyles.h"
#include "packages/richtext/RichTextParser.h"

namespace {

using richtext::ParsedText;

// Kept between inputs on purpose: a long text followed by a short one is what ParseInto's reuse
// of storage has to get right.
ParsedText g_reused;

void Setup() { fuzz::QuietLog(); }

void CheckRuns(const ParsedText& parsed) {
    std::string joined;
    for (size_t i = 0; i < parsed.runs.size(); ++i) {
        const richtext::TextRun& run = parsed.runs[i];
        IB_FUZZ_CHECK(!run.text.empty());
        IB_FUZZ_CHECK(engine::IsValidUtf8(run.text));
        // Absolute sizes in (0, MAX]; relative ones are clamped into [MIN, MAX].
        if (run.hasSize) IB_FUZZ_CHECK(run.size > 0.0f && run.size <= richtext::MAX_TEXT_SIZE);
        if (i > 0) IB_FUZZ_CHECK(!run.SameStyle(parsed.runs[i - 1]));
        joined += run.text;
    }
    IB_FUZZ_CHECK(joined == parsed.plainText);
}

bool SameParse(const ParsedText& a, const ParsedText& b) {
    if (a.plainText != b.plainText || a.warnings != b.warnings || a.runs.size() != b.runs.size()) return false;
    for (size_t i = 0; i < a.runs.size(); ++i)
        if (a.runs[i].text != b.runs[i].text || !a.runs[i].SameStyle(b.runs[i])) return false;
    return true;
}

std::u32string Codepoints(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const engine::Utf8Step step = engine::DecodeUtf8At(text, i);
        out += step.codepoint;
        i += step.length;
    }
    return out;
}

void OneInput(const uint8_t* data, size_t size) {
    // A label's usual size: relative and absolute sizes in the markup reach both limits from it.
    constexpr float baseSize = 32.0f;
    const std::string_view markup = fuzz::AsText(data, size);
    const richtext::RunColor base{};

    const ParsedText parsed = richtext::Parse(markup, base, baseSize);
    CheckRuns(parsed);
    richtext::ParseInto(markup, base, baseSize, g_reused);
    IB_FUZZ_CHECK(SameParse(parsed, g_reused));

    std::vector<richtext::MarkupTag> tags;
    richtext::FindTags(markup, tags);
    size_t after = 0;
    for (const richtext::MarkupTag& tag : tags) {
        IB_FUZZ_CHECK(tag.begin >= after && tag.begin < tag.end && tag.end <= markup.size());
        IB_FUZZ_CHECK(markup[tag.begin] == '<' && markup[tag.end - 1] == '>');
        after = tag.end;
    }

    const bool valid = engine::IsValidUtf8(markup);
    if (valid) IB_FUZZ_CHECK(richtext::StripTags(markup) == parsed.plainText);

    const std::string mirrored = richtext::MirrorMarkup(markup);
    IB_FUZZ_CHECK(engine::IsValidUtf8(mirrored));
    // Angle brackets that are text could meet reversed as a tag ("<b>" from ">b<"); without
    // them the mirror reads as the same text backwards.
    size_t brackets = 0;
    for (const char c : markup) brackets += c == '<' || c == '>';
    if (brackets == 2 * tags.size()) {
        std::u32string reversed = Codepoints(parsed.plainText);
        std::reverse(reversed.begin(), reversed.end());
        IB_FUZZ_CHECK(Codepoints(richtext::Parse(mirrored, base, baseSize).plainText) == reversed);
    }

    ParsedText flipped = parsed;
    richtext::ReverseForRightToLeft(flipped);
    CheckRuns(flipped);
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("rich_text", Setup, OneInput)
