#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= n;
            uint32_t v = c & (0xFF >> (len + 1));
            for (size_t k = 1; ok && k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) ok = false;
                else v = (v << 6) | (s[i + k] & 0x3F);
            }
            const bool overlong = (len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF));
            const bool surrogate = v >= 0xD800 && v <= 0xDFFF;
            if (ok && !overlong && !surrogate) {
                cp = v;
            } else {
                len = 1;  // resynchronise on the next byte
            }
        }
        out.push_back(cp);
        i += len;
    }
}

bool IsArabicCodepoint(uint32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
           (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

bool ContainsArabic(const std::string& utf8) {
    std::vector<uint32_t> cps;
    DecodeUtf8(utf8, cps);
    return std::any_of(cps.begin(), cps.end(), IsArabicCodepoint);
}

namespace {
bool IsBreakSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }
}  // namespace

float TextLayout::Width(size_t begin, size_t end) const {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += _items[i].advance + (i > begin ? _items[i].kern : 0.0f);
    return w;
}

void TextLayout::BreakParagraph(size_t begin, size_t end, float width, bool wrap, bool rightToLeft, std::vector<Line>& lines) const {
    struct Word {
        size_t begin, end;
    };
    std::vector<Word> words;
    for (size_t i = begin; i < end;) {
        if (IsBreakSpace(_items[i].cp)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < end && !IsBreakSpace(_items[j].cp)) ++j;
        words.push_back({i, j});
        i = j;
    }
    if (!wrap || !(width > 0) || words.empty() || Width(begin, end) <= width) {
        lines.push_back({begin, end, true});
        return;
    }
    const size_t first = lines.size();
    if (!rightToLeft) {
        size_t lineStart = words.front().begin;
        size_t lineEnd = lineStart;  // end of the last word taken
        for (const Word& w : words) {
            if (lineEnd > lineStart && Width(lineStart, w.end) > width) {
                lines.push_back({lineStart, lineEnd, false});
                lineStart = w.begin;
            }
            // A word wider than the box is cut where it no longer fits, at least one letter a line.
            while (Width(lineStart, w.end) > width && w.end - lineStart > 1) {
                size_t cut = lineStart + 1;
                while (cut + 1 <= w.end && Width(lineStart, cut + 1) <= width) ++cut;
                if (cut >= w.end) break;
                lines.push_back({lineStart, cut, false});
                lineStart = cut;
            }
            lineEnd = w.end;
        }
        lines.push_back({lineStart, lineEnd, false});
    } else {
        size_t lineEnd = words.back().end;
        size_t lineStart = lineEnd;  // start of the last word taken
        for (size_t k = words.size(); k-- > 0;) {
            const Word& w = words[k];
            if (lineEnd > lineStart && Width(w.begin, lineEnd) > width) {
                lines.push_back({lineStart, lineEnd, false});
                lineEnd = w.end;
            }
            while (Width(w.begin, lineEnd) > width && lineEnd - w.begin > 1) {
                size_t cut = lineEnd - 1;
                while (cut > w.begin && Width(cut - 1, lineEnd) <= width) --cut;
                if (cut <= w.begin) break;
                lines.push_back({cut, lineEnd, false});
                lineEnd = cut;
            }
            lineStart = w.begin;
        }
        lines.push_back({lineStart, lineEnd, false});
    }
    if (lines.size() > first) lines.back().lastOfParagraph = true;
}

void TextLayout::Layout(const TextBlock& block, TextLayoutResult& out) {
    out.glyphs.clear();
    out.bounds = {};
    out.lineCount = 0;
    _items.clear();
    _lines.clear();
    if (block.spans.empty()) return;

    for (size_t s = 0; s < block.spans.size(); ++s) {
        const TextSpan& span = block.spans[s];
        const int px = FontLibrary::PixelSize(span.size);
        DecodeUtf8(span.text, _cps);
        const Glyph* previous = nullptr;
        for (uint32_t cp : _cps) {
            if (cp == '\r') continue;
            const Glyph* g = &_fonts.GetGlyph(span.font, cp == '\n' ? ' ' : cp, px, span.style);
            float advance = cp == '\n' ? 0.0f : g->advance;
            if (cp == '\t') advance = _fonts.GetGlyph(span.font, ' ', px).advance * 4;
            const float kern = previous && cp != '\n' ? _fonts.Kerning(*previous, *g, px) : 0.0f;
            _items.push_back({cp, static_cast<int>(s), g, advance, kern});
            previous = cp == '\n' ? nullptr : g;
        }
    }

    const engine::UiRect& rect = block.rect;
    size_t paragraphStart = 0;
    for (size_t i = 0; i <= _items.size(); ++i) {
        if (i == _items.size() || _items[i].cp == '\n') {
            BreakParagraph(paragraphStart, i, rect.width, block.wrap, block.rightToLeft, _lines);
            paragraphStart = i + 1;
        }
    }

    struct LineBox {
        float ascender, height, width;
    };
    std::vector<LineBox> boxes;
    boxes.reserve(_lines.size());
    float total = 0;
    for (const Line& line : _lines) {
        LineBox box{0, 0, Width(line.begin, line.end)};
        auto take = [&](int spanIndex) {
            const TextSpan& span = block.spans[static_cast<size_t>(spanIndex)];
            const FontMetrics m = _fonts.Metrics(span.font, FontLibrary::PixelSize(span.size));
            box.ascender = std::max(box.ascender, m.ascender);
            box.height = std::max(box.height, m.lineHeight);
        };
        for (size_t i = line.begin; i < line.end; ++i) take(_items[i].span);
        if (line.begin == line.end) {
            // An empty line still takes the height of the text around it.
            const size_t at = std::min(line.begin, _items.size() - 1);
            take(_items.empty() ? 0 : _items[at].span);
        }
        boxes.push_back(box);
        total += box.height;
    }

    float y = rect.y;
    switch (block.vAlign) {
        case TextVAlign::Top: break;
        case TextVAlign::Middle: y = rect.y + (rect.height - total) * 0.5f; break;
        case TextVAlign::Bottom: y = rect.Bottom() - total; break;
        case TextVAlign::Baseline: y = rect.y + rect.height * 0.5f - (boxes.empty() ? 0.0f : boxes.front().ascender); break;
    }

    float minX = rect.x + rect.width, maxX = rect.x;
    const float top = y;
    for (size_t l = 0; l < _lines.size(); ++l) {
        const Line& line = _lines[l];
        const LineBox& box = boxes[l];
        float x = rect.x;
        float spaceExtra = 0;
        switch (block.hAlign) {
            case TextHAlign::Left: break;
            case TextHAlign::Center: x = rect.x + (rect.width - box.width) * 0.5f; break;
            case TextHAlign::Right: x = rect.Right() - box.width; break;
            case TextHAlign::Justified: {
                size_t spaces = 0;
                for (size_t i = line.begin; i < line.end; ++i) spaces += IsBreakSpace(_items[i].cp) ? 1 : 0;
                if (!line.lastOfParagraph && spaces > 0 && rect.width > box.width) {
                    spaceExtra = (rect.width - box.width) / static_cast<float>(spaces);
                } else if (block.rightToLeft) {
                    x = rect.Right() - box.width;  // a last line sits where reading starts
                }
                break;
            }
        }
        const float baseline = std::round(y + box.ascender);
        float pen = x;
        minX = std::min(minX, x);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = _items[i];
            if (i > line.begin) pen += item.kern;
            const Glyph& g = *item.glyph;
            if (g.page >= 0 && item.cp != '\n' && item.cp != '\t') {
                out.glyphs.push_back({&g, std::round(pen) + static_cast<float>(g.left), baseline - static_cast<float>(g.top),
                                      block.spans[static_cast<size_t>(item.span)].color});
            }
            pen += item.advance;
            if (IsBreakSpace(item.cp)) pen += spaceExtra;
        }
        maxX = std::max(maxX, pen);
        y += box.height;
    }
    out.lineCount = static_cast<int>(_lines.size());
    out.bounds = {minX, top, std::max(0.0f, maxX - minX), total};
}

}  // namespace platform
