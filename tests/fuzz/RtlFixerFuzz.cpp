// The right-to-left fixer takes any translated line, tags and broken bytes included. Its output
// is always valid UTF-8 and shows the same line breaks (counted as the renderer sees them, tags
// taken out), and the buffer-keeping form agrees with the one-off form however the lines before
// it looked. Markup has no escape for a '<' that is text, so a dropped control can make a tag of
// "<\u200Db>"; the line count is only compared where every '<' starts a tag.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "packages/localization/RtlFixer.h"
#include "packages/richtext/RichTextParser.h"

namespace {

localization::RtlFixer g_fixer;  // kept between inputs, as a text component keeps its own

void Setup() { fuzz::QuietLog(); }

size_t LineBreaks(std::string_view markup) {
    const std::string text = richtext::StripTags(markup);
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++n;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++n;
    }
    return n;
}

bool EveryBracketIsATag(std::string_view markup) {
    std::vector<richtext::MarkupTag> tags;
    richtext::FindTags(markup, tags);
    return static_cast<size_t>(std::count(markup.begin(), markup.end(), '<')) == tags.size();
}

void OneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const bool compareLines = EveryBracketIsATag(text);
    for (const bool tashkeel : {true, false}) {
        for (const bool hinduNumbers : {false, true}) {
            const std::string fixed = localization::RtlFixer::Fix(text, tashkeel, hinduNumbers);
            IB_FUZZ_CHECK(engine::IsValidUtf8(fixed));
            if (compareLines) IB_FUZZ_CHECK(LineBreaks(fixed) == LineBreaks(text));
            IB_FUZZ_CHECK(g_fixer.FixInto(text, tashkeel, hinduNumbers) == fixed);
        }
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("rtl_fixer", Setup, OneInput)
