#pragma once
// Text with style tags taken apart into its characters and, for each character, the tags open
// around it, so that the characters can be put in another order and written back with every
// tag still around the characters it enclosed. Right-to-left display needs this twice: the
// right-to-left fixer reorders an Arabic line for display, and a component whose right-to-left
// flag mirrors its text is handed the text mirrored once more. Moving the characters of the
// markup itself would move the tags' own letters too ("<b>" comes out as ">b<").
//
// Written back, each stretch of one style sits inside exactly the tags of that style: tags close
// where a character outside them follows and open again where one inside them does, so the
// result is balanced even when the characters of one tag end up apart. Opening tags are written
// as they stood (a relative size stays relative, a colour name stays a name) and are reopened in
// their old nesting order, so they mean what they meant.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packages/richtext/RichTextParser.h"

namespace richtext {

class MarkupStyles {
public:
    // Decodes `markup` into `codepoints` (ill-formed bytes as U+FFFD) and puts in `styles`, for
    // each codepoint, the id of the tags open around it; 0 is "no tag". False when bytes had to
    // be replaced. Forgets the markup read before.
    bool Split(std::string_view markup, std::vector<uint32_t>& codepoints, std::vector<uint32_t>& styles);

    // Appends `count` characters with their styles (ids from the last Split) as markup; the
    // tags opened here are all closed again at the end.
    void Join(const uint32_t* codepoints, const uint32_t* styles, size_t count, std::string& out) const;

private:
    struct OpenTag {
        size_t textBegin;  // the tag as written, in _tagText
        size_t textLength;
        TagKind kind;
    };

    void AddStyle();
    void SwitchStyle(uint32_t from, uint32_t to, std::string& out) const;

    std::vector<MarkupTag> _found;
    std::vector<OpenTag> _tags;
    std::string _tagText;
    std::vector<uint32_t> _open;  // while splitting: the tags open now, outermost first
    // Style s is the tag list _stackItems[_stackBegin[s], _stackBegin[s + 1]), outermost first.
    std::vector<uint32_t> _stackBegin;
    std::vector<uint32_t> _stackItems;
};

// `markup` with its characters in reverse order and its tags still around the characters they
// enclosed: what a component that mirrors its text for display must be handed to show `markup`.
std::string MirrorMarkup(std::string_view markup);

}  // namespace richtext
