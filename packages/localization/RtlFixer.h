#pragma once
// Turns a logical-order Arabic line into the glyph sequence our renderer can draw as-is.
// The renderer only walks codepoints left to right and knows nothing about joining, so
// every Arabic letter is replaced by its contextual presentation form (lam-alef becomes one
// ligature, also with a diacritic written between the two) and the line is put in visual
// order. Latin words and numbers inside an Arabic line keep their reading order, and brackets
// are mirrored so they still face the text they enclose.
//
// A text that holds an Arabic letter anywhere is laid out right to left on every line, so a line
// of only numbers or only Latin words inside an Arabic text sits and reads like its neighbours.
// A text without any Arabic letter keeps its order, so English text can go through the same
// call; the digits option still applies to it, because a number shown in Arabic takes its
// digits from that option and not from letters around it ("12" becomes U+0661 U+0662). Each
// line of a multi-line text is reordered on its own; the line breaks ("\n", "\r\n" or "\r")
// are kept.
//
// The rich text's style tags (colour, size, bold, italic) are not text: they are taken out
// before a line is shaped and reordered and put back around the same letters, and digits
// inside them stay as they are. A tag whose letters end up apart is closed and opened again
// around each piece (see richtext::MarkupStyles).
//
// Invalid UTF-8 never stops the fix: each bad sequence becomes U+FFFD. The result is always
// valid UTF-8.
//
// The output is meant for display only: it is not idempotent (fixing a fixed line
// reverses it again) and it drops the invisible direction and joining controls
// (LRM/RLM/ALM, embeddings, isolates, ZWJ/ZWNJ, ZWNBSP) once they have done their work.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packages/richtext/MarkupStyles.h"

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
    // The line is _text[begin, end).
    void FixLine(size_t begin, size_t end, bool showTashkeel, bool useHinduNumbers);
    void KeepLamAlefTogether();

    richtext::MarkupStyles _markup;
    std::vector<uint32_t> _text;        // the whole text, tags taken out
    std::vector<uint32_t> _textStyles;  // the tags around each character of _text
    std::vector<uint32_t> _chars;       // one line on its way to display order
    std::vector<uint32_t> _styles;      // of _chars, in logical order
    // Mirrors of the FriBiDi element types, checked against them in the .cpp, so the
    // library header stays out of here.
    std::vector<uint32_t> _bidiTypes;
    std::vector<uint32_t> _bracketTypes;
    std::vector<int8_t> _levels;
    std::vector<uint8_t> _joining;
    std::vector<int> _map;  // display position -> logical position
    std::vector<uint32_t> _visual;
    std::vector<uint32_t> _visualStyles;
    std::string _out;
};

}  // namespace localization
