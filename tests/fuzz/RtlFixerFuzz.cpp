// The right-to-left fixer takes any translated line, tags and broken bytes included. Its output
// is always valid UTF-8 with the same line breaks, and the buffer-keeping form agrees with the
// one-off form however the lines before it looked.
#include <string>

#include "engine/core/Utf8.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "packages/localization/RtlFixer.h"

namespace {

localization::RtlFixer g_fixer;  // kept between inputs, as a text component keeps its own

void Setup() { fuzz::QuietLog(); }

size_t LineBreaks(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++n;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++n;
    }
    return n;
}

void OneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    for (const bool tashkeel : {true, false}) {
        for (const bool hinduNumbers : {false, true}) {
            const std::string fixed = localization::RtlFixer::Fix(text, tashkeel, hinduNumbers);
            IB_FUZZ_CHECK(engine::IsValidUtf8(fixed));
            IB_FUZZ_CHECK(LineBreaks(fixed) == LineBreaks(text));
            IB_FUZZ_CHECK(g_fixer.FixInto(text, tashkeel, hinduNumbers) == fixed);
        }
    }
    fuzz::EndInput();
}

}  // namespace

IB_FUZZ_TARGET("rtl_fixer", Setup, OneInput)
