#pragma once
// Lays out styled text in a box: lines broken at "\n" and (when wrapping) between words, each line
// aligned, glyphs placed in screen pixels (top-left origin, y down).
//
// Right-to-left text arrives already in visual order (shaped and reordered by the localization
// package), so glyphs are still placed left to right. What changes is where a wrapped line breaks:
// reading starts at the right, so the first screen line takes the rightmost words.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"
#include "platform/sdl/FontLibrary.h"

namespace platform {

enum class TextHAlign { Left, Center, Right, Justified };
enum class TextVAlign { Top, Middle, Baseline, Bottom };

struct TextSpan {
    std::string text;  // UTF-8
    engine::Color color;
    float size = 14;   // pixels
    int font = 0;      // FontLibrary::Resolve
    int style = 0;     // FontLibrary::BOLD | ITALIC
};

struct TextBlock {
    std::vector<TextSpan> spans;
    engine::UiRect rect;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool wrap = true;
    bool rightToLeft = false;
};

struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    float x = 0, y = 0;  // top-left of the bitmap
    engine::Color color;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    engine::UiRect bounds;  // of the laid-out lines (advance boxes), screen pixels
    int lineCount = 0;
};

// True when the text holds a character of the Arabic blocks (presentation forms, digits and
// marks included): such a text needs the Arabic font and sits against the right edge.
bool ContainsArabic(std::string_view utf8);

// Invalid UTF-8 shows as U+FFFD; it never stops the text. Keeps its buffers between calls, so a
// label laid out every frame does not allocate once they have grown.
class TextLayout {
public:
    explicit TextLayout(FontLibrary& fonts) : _fonts(fonts) {}
    // Replaces `out`.
    void Layout(const TextBlock& block, TextLayoutResult& out);

private:
    struct Item {
        char32_t cp;
        int span;
        const Glyph* glyph;
        float advance;
        float kern;  // against the previous item, dropped at the start of a line
    };
    struct Line {
        size_t begin, end;  // items [begin, end)
        bool lastOfParagraph;
        float ascender = 0, height = 0, width = 0;  // of the tallest span on the line
    };
    struct Word {
        size_t begin, end;
    };

    // The steps of Layout, in order.
    void CollectItems(const TextBlock& block);
    void BreakLines(const TextBlock& block);
    void BreakParagraph(size_t begin, size_t end, float width, bool wrap, bool rightToLeft);
    void WrapLeftToRight(float width);
    void WrapRightToLeft(float width);
    float MeasureLines(const TextBlock& block);
    float FirstLineTop(const TextBlock& block, float totalHeight) const;
    float LineStart(const TextBlock& block, const Line& line, float& spaceExtra) const;
    float PlaceLine(const TextBlock& block, const Line& line, float x, float y, float spaceExtra, TextLayoutResult& out) const;

    float Width(size_t begin, size_t end) const;

    FontLibrary& _fonts;
    std::vector<Item> _items;
    std::u32string _cps;
    std::vector<Line> _lines;
    std::vector<Word> _words;
};

}  // namespace platform
