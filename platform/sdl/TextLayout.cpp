/*
 * Turns a block of styled spans into placed glyphs in stages that share the member buffers:
 * characters become items, ranges of items become lines, the lines are measured, and then each is
 * aligned and its glyphs emitted. Words and lines hold indexes into the item list, so that list
 * must not change once breaking has started. The top of the text depends on the height of all
 * lines, which is why measuring finishes before the first glyph is placed.
 */
#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"

namespace platform {

namespace {

bool IsArabicCodepoint(char32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
           (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// These are the places where a line may break and where justified text widens. U+3000 is the
// ideographic space; the no-break space U+00A0 is absent, so it keeps its neighbours together.
bool IsBreakSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

}  // namespace

bool ContainsArabic(std::string_view utf8) { return engine::AnyCodepoint(utf8, IsArabicCodepoint); }

// The first item's kern is skipped because nothing stands before it on the line. PlaceLine does
// the same, so measured and drawn widths agree: two advances of 10, each with kern -1, give 19.
float TextLayout::Width(size_t begin, size_t end) const {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += _items[i].advance + (i > begin ? _items[i].kern : 0.0f);
    return w;
}

void TextLayout::Layout(const TextBlock& block, TextLayoutResult& out) {
    out.glyphs.clear();
    out.bounds = {};
    out.lineCount = 0;
    _items.clear();
    _lines.clear();
    // MeasureLines reads span 0 when there are no items, so a block without spans must stop here.
    if (block.spans.empty()) return;

    CollectItems(block);
    BreakLines(block);
    const float total = MeasureLines(block);

    const engine::UiRect& rect = block.rect;
    float y = FirstLineTop(block, total);
    const float top = y;
    // Both start at the opposite edge of the box, so that the lines pull them to the text's real
    // extent.
    float minX = rect.x + rect.width, maxX = rect.x;
    for (const Line& line : _lines) {
        float spaceExtra = 0;
        const float x = LineStart(block, line, spaceExtra);
        minX = std::min(minX, x);
        maxX = std::max(maxX, PlaceLine(block, line, x, y, spaceExtra, out));
        y += line.height;
    }
    out.lineCount = static_cast<int>(_lines.size());
    out.bounds = {minX, top, std::max(0.0f, maxX - minX), total};
}

// Every character of every span becomes an item with its glyph, advance and kerning, in one
// sequence, so lines can break across spans.
void TextLayout::CollectItems(const TextBlock& block) {
    for (size_t s = 0; s < block.spans.size(); ++s) {
        const TextSpan& span = block.spans[s];
        const int px = FontLibrary::PixelSize(span.size);
        engine::DecodeUtf8(span.text, _cps);
        // Starting afresh for each span means no kerning between spans, whose fonts and sizes may
        // differ.
        const Glyph* previous = nullptr;
        for (const char32_t cp : _cps) {
            if (cp == '\r') continue;
            // A newline borrows the space's glyph, so each item has one to point at, but it gets
            // no advance.
            const Glyph* g = &_fonts.GetGlyph(span.font, cp == '\n' ? ' ' : cp, px, span.style);
            float advance = cp == '\n' ? 0.0f : g->advance;
            // A tab is a fixed four spaces wide, not a jump to the next tab stop.
            if (cp == '\t') advance = _fonts.GetGlyph(span.font, ' ', px).advance * 4;
            const float kern = previous && cp != '\n' ? _fonts.Kerning(*previous, *g, px) : 0.0f;
            _items.push_back({cp, static_cast<int>(s), g, advance, kern});
            previous = cp == '\n' ? nullptr : g;
        }
    }
}

void TextLayout::BreakLines(const TextBlock& block) {
    size_t paragraphStart = 0;
    // The loop runs one past the last item to close a paragraph that has no newline after it. The
    // newline itself belongs to no line: "a\nb" gives [0, 1) and [2, 3), and empty text still
    // gives one empty line.
    for (size_t i = 0; i <= _items.size(); ++i) {
        if (i == _items.size() || _items[i].cp == '\n') {
            BreakParagraph(paragraphStart, i, block.rect.width, block.wrap, block.rightToLeft);
            paragraphStart = i + 1;
        }
    }
}

void TextLayout::BreakParagraph(size_t begin, size_t end, float width, bool wrap, bool rightToLeft) {
    _words.clear();
    for (size_t i = begin; i < end;) {
        if (IsBreakSpace(_items[i].cp)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < end && !IsBreakSpace(_items[j].cp)) ++j;
        _words.push_back({i, j});
        i = j;
    }
    // A paragraph that fits stays whole, with its outer spaces. The test also keeps blank
    // paragraphs away from the wrap methods, which read the first or last word, and !(width > 0)
    // catches NaN as well as zero.
    if (!wrap || !(width > 0) || _words.empty() || Width(begin, end) <= width) {
        _lines.push_back({begin, end, true});
        return;
    }
    const size_t first = _lines.size();
    if (rightToLeft) {
        WrapRightToLeft(width);
    } else {
        WrapLeftToRight(width);
    }
    // The wrap methods push every line as not last; the mark set here keeps LineStart from
    // stretching the final one.
    if (_lines.size() > first) _lines.back().lastOfParagraph = true;
}

// Greedy filling: a line runs from the start of its first word to the end of its last, so spaces
// at a break are dropped. With words 30, 40 and 50 wide, spaces of 10 and a box of 90, the first
// two share a line (80) and the third would make 140, so it moves down.
void TextLayout::WrapLeftToRight(float width) {
    size_t lineStart = _words.front().begin;
    size_t lineEnd = lineStart;  // end of the last word taken
    for (const Word& w : _words) {
        if (lineEnd > lineStart && Width(lineStart, w.end) > width) {
            _lines.push_back({lineStart, lineEnd, false});
            lineStart = w.begin;
        }
        // A word wider than the box is cut where it no longer fits, at least one letter a line.
        while (Width(lineStart, w.end) > width && w.end - lineStart > 1) {
            // Five letters of 10 in a box of 25 are cut into 2, 2 and 1; the remainder stays open
            // for the next word.
            size_t cut = lineStart + 1;
            while (cut + 1 <= w.end && Width(lineStart, cut + 1) <= width) ++cut;
            if (cut >= w.end) break;
            _lines.push_back({lineStart, cut, false});
            lineStart = cut;
        }
        lineEnd = w.end;
    }
    _lines.push_back({lineStart, lineEnd, false});
}

// The same from the right: the items are in visual order, and reading starts at the last word.
void TextLayout::WrapRightToLeft(float width) {
    size_t lineEnd = _words.back().end;
    size_t lineStart = lineEnd;  // start of the last word taken
    for (size_t k = _words.size(); k-- > 0;) {
        const Word& w = _words[k];
        if (lineEnd > lineStart && Width(w.begin, lineEnd) > width) {
            _lines.push_back({lineStart, lineEnd, false});
            lineEnd = w.end;
        }
        while (Width(w.begin, lineEnd) > width && lineEnd - w.begin > 1) {
            // Letters are taken from the right end here, so the rightmost piece of a long word
            // lands on the earlier line.
            size_t cut = lineEnd - 1;
            while (cut > w.begin && Width(cut - 1, lineEnd) <= width) --cut;
            if (cut <= w.begin) break;
            _lines.push_back({cut, lineEnd, false});
            lineEnd = cut;
        }
        lineStart = w.begin;
    }
    _lines.push_back({lineStart, lineEnd, false});
}

// Each line takes the ascender and height of its tallest span; returns the height of all lines.
float TextLayout::MeasureLines(const TextBlock& block) {
    float total = 0;
    for (Line& line : _lines) {
        line.width = Width(line.begin, line.end);
        const auto take = [&](int spanIndex) {
            const TextSpan& span = block.spans[static_cast<size_t>(spanIndex)];
            const FontMetrics m = _fonts.Metrics(span.font, FontLibrary::PixelSize(span.size));
            line.ascender = std::max(line.ascender, m.ascender);
            line.height = std::max(line.height, m.lineHeight);
        };
        for (size_t i = line.begin; i < line.end; ++i) take(_items[i].span);
        // The index is clamped because an empty last paragraph starts past the final item: "a\n"
        // has two items and a second line beginning at 2, which falls back to the newline at 1.
        if (line.begin == line.end) {
            // An empty line still takes the height of the text around it.
            const size_t at = std::min(line.begin, _items.size() - 1);
            take(_items.empty() ? 0 : _items[at].span);
        }
        total += line.height;
    }
    return total;
}

float TextLayout::FirstLineTop(const TextBlock& block, float totalHeight) const {
    const engine::UiRect& rect = block.rect;
    switch (block.vAlign) {
        case TextVAlign::Top: break;
        case TextVAlign::Middle: return rect.y + (rect.height - totalHeight) * 0.5f;
        case TextVAlign::Bottom: return rect.Bottom() - totalHeight;
        // Puts the first line's baseline on the middle of the box. With y 100, height 40 and
        // ascender 12 the top is 108, and PlaceLine adds the ascender back to reach 120.
        case TextVAlign::Baseline: return rect.y + rect.height * 0.5f - (_lines.empty() ? 0.0f : _lines.front().ascender);
    }
    return rect.y;
}

// Where the line's pen starts, and for justified lines the extra width each space takes.
float TextLayout::LineStart(const TextBlock& block, const Line& line, float& spaceExtra) const {
    const engine::UiRect& rect = block.rect;
    spaceExtra = 0;
    switch (block.hAlign) {
        case TextHAlign::Left: break;
        case TextHAlign::Center: return rect.x + (rect.width - line.width) * 0.5f;
        case TextHAlign::Right: return rect.Right() - line.width;
        case TextHAlign::Justified: {
            size_t spaces = 0;
            for (size_t i = line.begin; i < line.end; ++i) spaces += IsBreakSpace(_items[i].cp) ? 1 : 0;
            // A box of 200 and a line of 180 with four spaces give each space 5 more. Lines that
            // are already too wide are not squeezed.
            if (!line.lastOfParagraph && spaces > 0 && rect.width > line.width) {
                spaceExtra = (rect.width - line.width) / static_cast<float>(spaces);
            } else if (block.rightToLeft) {
                return rect.Right() - line.width;  // a last line sits where reading starts
            }
            break;
        }
    }
    return rect.x;
}

// Places the line's glyphs with its top at y; returns where the pen ends.
float TextLayout::PlaceLine(const TextBlock& block, const Line& line, float x, float y, float spaceExtra, TextLayoutResult& out) const {
    // The baseline and each glyph's position are rounded to whole pixels, but the pen keeps its
    // fraction, so rounding errors do not add up along the line.
    const float baseline = std::round(y + line.ascender);
    float pen = x;
    for (size_t i = line.begin; i < line.end; ++i) {
        const Item& item = _items[i];
        if (i > line.begin) pen += item.kern;
        const Glyph& g = *item.glyph;
        // Items that emit no glyph still advance the pen below.
        if (g.page >= 0 && item.cp != '\n' && item.cp != '\t') {
            out.glyphs.push_back({&g, std::round(pen) + static_cast<float>(g.left), baseline - static_cast<float>(g.top),
                                  block.spans[static_cast<size_t>(item.span)].color});
        }
        pen += item.advance;
        // This must widen the same characters LineStart counted, or a justified line would miss
        // the right edge.
        if (IsBreakSpace(item.cp)) pen += spaceExtra;
    }
    return pen;
}

}  // namespace platform
