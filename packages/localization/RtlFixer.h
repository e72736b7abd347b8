#pragma once
// Turns a logical-order Arabic line into the glyph sequence our renderer can draw as-is.
// The renderer only walks codepoints left to right and knows nothing about joining, so
// every Arabic letter is replaced by its contextual presentation form (lam-alef becomes
// one ligature) and the line is put in visual order. Latin words and numbers inside an
// Arabic line keep their reading order, and brackets are mirrored so they still face
// the text they enclose.
//
// Lines without any Arabic letter are passed through unchanged (also no digit
// conversion), so English text can go through the same call. Each line of a multi-line
// string is handled on its own; the line breaks ("\n", "\r\n" or "\r") are kept.
// Invalid UTF-8 never stops the fix: each bad sequence becomes U+FFFD. The result is
// always valid UTF-8.
//
// The output is meant for display only: it is not idempotent (fixing a fixed line
// reverses it again) and it drops the invisible direction and joining controls
// (LRM/RLM/ALM, embeddings, isolates, ZWJ/ZWNJ, ZWNBSP) once they have done their work.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace localization {

class RtlFixer {
public:
    // One-off use; allocates its working memory on every call.
    static std::string Fix(std::string_view utf8Text, bool showTashkeel = true, bool useHinduNumbers = false);

    // Same result as Fix, but keeps its buffers between calls, so once warmed up on a line
    // of a given length it does not allocate. The view stays valid until the next call
    // or until this object goes away. Not thread-safe: one object per thread.
    std::string_view FixInto(std::string_view utf8Text, bool showTashkeel = true, bool useHinduNumbers = false);

private:
    void FixLine(std::string_view line, bool showTashkeel, bool useHinduNumbers);

    // Mirrors of the FriBiDi element types, checked against them in the .cpp, so the
    // library header stays out of here.
    std::vector<uint32_t> _chars;
    std::vector<uint32_t> _bidiTypes;
    std::vector<uint32_t> _bracketTypes;
    std::vector<int8_t> _levels;
    std::vector<uint8_t> _joining;
    std::string _out;
};

}  // namespace localization
