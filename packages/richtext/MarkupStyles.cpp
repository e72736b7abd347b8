/*
 * Separates markup into codepoints and style ids, and writes them back as balanced markup in
 * whatever order the caller has put them. Split records each opening tag once and, after each tag,
 * stores a snapshot of the tags then open; a style id is the number of such a snapshot. Join walks
 * the characters and lets SwitchStyle write the tags that differ between neighbouring styles. Ids
 * index the tables of the last Split, so both calls must use the same object with no other Split
 * in between.
 */
#include "packages/richtext/MarkupStyles.h"

#include <algorithm>

#include "engine/core/Utf8.h"

namespace richtext {

// For "a<b>b</b>c" the styles come out as 0, 1, 2. Style 2 has an empty tag list just like style
// 0: ids are not shared between equal lists, which does no harm because SwitchStyle compares the
// lists and not the ids.
bool MarkupStyles::Split(std::string_view markup, std::vector<uint32_t>& codepoints, std::vector<uint32_t>& styles) {
    codepoints.clear();
    styles.clear();
    _tags.clear();
    _tagText.clear();
    _open.clear();
    _stackItems.clear();
    _stackBegin.assign(1, 0);
    AddStyle();  // style 0: no tag

    FindTags(markup, _found);
    bool valid = true;
    uint32_t style = 0;
    size_t at = 0;
    const auto decodeUpTo = [&](size_t end) {
        while (at < end) {
            // The view is cut at end so that a broken byte sequence just before a tag cannot draw
            // the tag's own bytes into the character.
            const engine::Utf8Step step = engine::DecodeUtf8At(markup.substr(0, end), at);
            codepoints.push_back(step.codepoint);
            styles.push_back(style);
            valid = valid && step.valid;
            at += step.length;
        }
    };
    for (const MarkupTag& tag : _found) {
        decodeUpTo(tag.begin);
        if (tag.open) {
            _open.push_back(static_cast<uint32_t>(_tags.size()));
            _tags.push_back({_tagText.size(), tag.end - tag.begin, tag.kind});
            _tagText.append(markup.substr(tag.begin, tag.end - tag.begin));
        } else {
            // A closing tag ends the most recent open tag of its kind, which need not be the
            // innermost one; FindTags only reports closing tags that have one.
            const auto innermost = std::find_if(_open.rbegin(), _open.rend(), [&](uint32_t t) { return _tags[t].kind == tag.kind; });
            // next().base() turns the reverse iterator into a forward one to the same element. In
            // "<b><i>x</b>y" the open list goes from {0, 1} to {1}, so y stays italic.
            if (innermost != _open.rend()) _open.erase(std::next(innermost).base());
        }
        AddStyle();
        // _stackBegin holds one entry more than there are styles, so the newest style is its size
        // minus 2.
        style = static_cast<uint32_t>(_stackBegin.size() - 2);
        at = tag.end;
    }
    decodeUpTo(markup.size());
    return valid;
}

void MarkupStyles::AddStyle() {
    _stackItems.insert(_stackItems.end(), _open.begin(), _open.end());
    _stackBegin.push_back(static_cast<uint32_t>(_stackItems.size()));
}

void MarkupStyles::Join(const uint32_t* codepoints, const uint32_t* styles, size_t count, std::string& out) const {
    uint32_t current = 0;
    for (size_t i = 0; i < count; ++i) {
        if (styles[i] != current) {
            SwitchStyle(current, styles[i], out);
            current = styles[i];
        }
        engine::AppendUtf8(out, codepoints[i]);
    }
    SwitchStyle(current, 0, out);
}

void MarkupStyles::SwitchStyle(uint32_t from, uint32_t to, std::string& out) const {
    const uint32_t* fromTags = _stackItems.data() + _stackBegin[from];
    const uint32_t* toTags = _stackItems.data() + _stackBegin[to];
    const size_t fromCount = _stackBegin[from + 1] - _stackBegin[from];
    const size_t toCount = _stackBegin[to + 1] - _stackBegin[to];
    // Tags shared from the outside in stay open. From {0, 1} to {1} nothing is shared, since
    // position counts: both tags are closed and tag 1 is opened again.
    size_t shared = 0;
    while (shared < fromCount && shared < toCount && fromTags[shared] == toTags[shared]) ++shared;
    // Innermost first: a closing tag ends the most recent open tag of its kind.
    for (size_t i = fromCount; i-- > shared;) out += ClosingTag(_tags[fromTags[i]].kind);
    for (size_t i = shared; i < toCount; ++i) {
        const OpenTag& tag = _tags[toTags[i]];
        out.append(_tagText, tag.textBegin, tag.textLength);
    }
}

std::string MirrorMarkup(std::string_view markup) {
    MarkupStyles styles;
    std::vector<uint32_t> codepoints;
    std::vector<uint32_t> ids;
    // Ill-formed bytes come back as U+FFFD, and the result of Split is not passed on. "<b>ab</b>c"
    // turns into "c<b>ba</b>".
    styles.Split(markup, codepoints, ids);
    std::reverse(codepoints.begin(), codepoints.end());
    std::reverse(ids.begin(), ids.end());
    std::string out;
    out.reserve(markup.size());
    styles.Join(codepoints.data(), ids.data(), codepoints.size(), out);
    return out;
}

}  // namespace richtext
