// Text on screen: colour, alignment, wrapping, and Arabic drawn joined against the right edge.
#include "engine/content/Texture.h"
#include "packages/localization/RtlFixer.h"
#include "packages/richtext/MarkupStyles.h"
#include "packages/richtext/RichText.h"
#include "packages/richtext/RichTextTypes.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/TextLayout.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/platform/WindowFixture.h"

namespace platformtest {
namespace {

using engine::Color;
using engine::TextAnchor;

const std::string ARABIC = "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 \u0641\u064a \u0627\u0644\u0644\u0639\u0628\u0629";  // "welcome to the game"

class TextRenderTest : public WindowTest {
protected:
    engine::Text* Label(const std::string& text, float x, float y, float w, float h, TextAnchor alignment, int size = 24) {
        auto* t = Widget("Label", x, y, w, h)->AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = alignment;
        t->color = Color::White();
        return t;
    }
    // Separate pieces of ink along the row band: letters that do not join each make one.
    static int Pieces(const platform::Image& image, int y0, int y1) {
        int pieces = 0;
        bool inside = false;
        for (int x = 0; x < image.width; ++x) {
            const bool ink = Ink(image, x, y0, x + 1, y1) > 0;
            if (ink && !inside) ++pieces;
            inside = ink;
        }
        return pieces;
    }
};

TEST_F(TextRenderTest, LabelsDrawInTheirColourWhereTheirAlignmentPutsThem) {
    auto* left = Label("Ironbloom", 10, 10, 300, 40, TextAnchor::MiddleLeft);
    left->color = Color(1, 1, 0, 1);
    Label("Ironbloom", 10, 60, 300, 40, TextAnchor::MiddleRight);
    Label("Ironbloom", 10, 110, 300, 40, TextAnchor::MiddleCenter);
    // A texture uploaded after the labels, in the same batch: the glyphs must keep their atlas.
    auto* after = Widget("After", 0, 220, 10, 10)->AddComponent<engine::Image>();
    after->sprite = engine::Texture::FromPixels(1, 1, {0, 0, 255, 255});
    const platform::Image shot = Shot();

    int first = 0, last = 0;
    ASSERT_TRUE(InkColumns(shot, 10, 50, first, last));
    EXPECT_LT(first, 16);
    EXPECT_LT(last, 200);
    // Yellow: red and green lit, blue dark, somewhere in the ink.
    bool yellow = false;
    for (int y = 10; y < 50 && !yellow; ++y) {
        for (int x = first; x <= last && !yellow; ++x) yellow = shot.At(x, y, 0) > 200 && shot.At(x, y, 1) > 200 && shot.At(x, y, 2) < 60;
    }
    EXPECT_TRUE(yellow);
    const int box = (last - first + 1) * 40;
    EXPECT_LT(Ink(shot, first, 10, last + 1, 50), box / 2) << "letters, not filled boxes";
    ASSERT_TRUE(InkColumns(shot, 60, 100, first, last));
    EXPECT_GT(first, 120);
    EXPECT_GE(last, 300);
    EXPECT_LE(last, 310);
    int cFirst = 0, cLast = 0;
    ASSERT_TRUE(InkColumns(shot, 110, 150, cFirst, cLast));
    EXPECT_NEAR((cFirst + cLast) / 2.0, 160.0, 4.0);
    EXPECT_EQ(Ink(shot, 20, 150, WIDTH, HEIGHT), 0);
}

TEST_F(TextRenderTest, WrappingBreaksBetweenWordsInsideTheRect) {
    Label("one two three four five six seven", 10, 10, 120, 200, TextAnchor::UpperLeft, 20);
    auto* single = Label("one two three four five six seven", 150, 10, 120, 200, TextAnchor::UpperLeft, 20);
    single->wrap = false;
    const platform::Image shot = Shot();
    int rowsWithInk = 0, lines = 0;
    bool inLine = false;
    for (int y = 0; y < HEIGHT; ++y) {
        const bool ink = Ink(shot, 10, y, 130, y + 1) > 0;
        rowsWithInk += ink ? 1 : 0;
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    EXPECT_GE(lines, 3);
    EXPECT_EQ(Ink(shot, 131, 0, 149, HEIGHT), 0) << "wrapped text stays inside its rect";
    int first = 0, last = 0;
    ASSERT_TRUE(InkColumns(shot, 10, 40, first, last));
    EXPECT_GE(last, 300) << "the unwrapped label runs past its rect";
}

TEST_F(TextRenderTest, ArabicDrawsJoinedAgainstTheRightEdge) {
    // Shaped and in visual order, as the localization package hands it over.
    Label(localization::RtlFixer::Fix(ARABIC), 10, 20, 300, 60, TextAnchor::UpperLeft, 28);
    // The same letters unshaped: each in its isolated form, so nothing joins.
    Label(ARABIC, 10, 120, 300, 60, TextAnchor::UpperLeft, 28);
    const platform::Image shot = Shot();

    int first = 0, last = 0;
    ASSERT_TRUE(InkColumns(shot, 20, 80, first, last));
    EXPECT_GE(last, 300) << "right-to-left text starts at the right edge";
    EXPECT_GT(first, 40);
    const int joined = Pieces(shot, 20, 80);
    int iFirst = 0, iLast = 0;
    ASSERT_TRUE(InkColumns(shot, 120, 180, iFirst, iLast));
    const int isolated = Pieces(shot, 120, 180);
    // Joined words break only between words and after the few letters that never join onwards;
    // isolated letters stand apart one by one.
    EXPECT_LT(joined * 3, isolated * 2) << "joined " << joined << " pieces, isolated " << isolated;
    EXPECT_LT(last - first, iLast - iFirst) << "joined forms are narrower than isolated ones";
}

TEST_F(TextRenderTest, RichTextRunsKeepTheirColourAndSizeInTheirPlace) {
    richtext::RegisterRichTextTypes();
    Panel("Behind", 0, 0, WIDTH, 100, Color(0, 0, 0.5f));
    auto* rich = Widget("Rich", 10, 10, 300, 80)->AddComponent<richtext::RichText>();
    rich->fontSize = 20;
    rich->color = Color::White();
    rich->text = "<color=#FF0000>red</color> <size=48>BIG</size>";
    Panel("Front", 200, 0, 120, 100, Color(0, 0, 0.5f));  // drawn after the text: covers its right part
    const platform::Image shot = Shot();
    int red = 0, whiteTallest = 0;
    for (int x = 0; x < 200; ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < 100; ++y) {
            const bool r = shot.At(x, y, 0) > 200 && shot.At(x, y, 1) < 60;
            const bool w = shot.At(x, y, 0) > 200 && shot.At(x, y, 1) > 200;
            red += r ? 1 : 0;
            if (w) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
        if (top >= 0) whiteTallest = std::max(whiteTallest, bottom - top);
    }
    EXPECT_GT(red, 20) << "the coloured run";
    EXPECT_GT(whiteTallest, 28) << "the sized run is drawn at its own size";
    EXPECT_EQ(Ink(shot, 200, 0, WIDTH, 100, 140), 0) << "the panel after the text stays on top of it";
}

// Columns of the pixels `match` accepts in a band of rows.
template <typename Match>
bool Columns(const platform::Image& image, int y0, int y1, Match match, int& first, int& last) {
    first = image.width;
    last = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!match(image.At(x, y, 0), image.At(x, y, 1), image.At(x, y, 2))) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return last >= 0;
}

int RedPixels(const platform::Image& image, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x) n += image.At(x, y, 0) > 200 && image.At(x, y, 1) < 60 ? 1 : 0;
    return n;
}

TEST_F(TextRenderTest, ArabicTaggedLineSitsRightWithItsBoldWordInPlace) {
    richtext::RegisterRichTextTypes();
    // "play now": the first word, red and bold, is read first, so it is the rightmost.
    const std::string shown = localization::RtlFixer::Fix("<color=#FF0000><b>\u0627\u0644\u0639\u0628</b></color> \u0627\u0644\u0622\u0646");
    const auto label = [&](const char* name, float y, const std::string& text, bool mirrors) {
        auto* rich = Widget(name, 10, y, 300, 60)->AddComponent<richtext::RichText>();
        rich->fontSize = 28;
        rich->color = Color::White();
        rich->alignment = richtext::TextAlignment::TopRight;
        rich->isRightToLeftText = mirrors;
        rich->text = text;
    };
    label("AsGiven", 10, shown, false);
    // What the localize component hands a rich text whose flag mirrors it: the same picture.
    label("Mirrored", 80, richtext::MirrorMarkup(shown), true);
    // The same line with the red word not bold, to weigh the bold one against.
    label("Regular", 150, localization::RtlFixer::Fix("<color=#FF0000>\u0627\u0644\u0639\u0628</color> \u0627\u0644\u0622\u0646"), false);
    const platform::Image shot = Shot();

    const auto red = [](int r, int g, int) { return r > 200 && g < 60; };
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    int redFirst[2], redLast[2], whiteFirst[2], whiteLast[2];
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row == 0 ? "as given" : "mirrored");
        const int y0 = 10 + row * 70;
        ASSERT_TRUE(Columns(shot, y0, y0 + 60, red, redFirst[row], redLast[row]));
        ASSERT_TRUE(Columns(shot, y0, y0 + 60, white, whiteFirst[row], whiteLast[row]));
        EXPECT_GE(redLast[row], 300) << "right-aligned, the first word against the right edge";
        EXPECT_GT(redFirst[row], whiteLast[row]) << "the red word is whole and right of the other";
        EXPECT_GT(whiteFirst[row], 40) << "the line is short and sits right";
    }
    EXPECT_NEAR(redFirst[1], redFirst[0], 1);
    EXPECT_NEAR(whiteFirst[1], whiteFirst[0], 1);
    EXPECT_GT(RedPixels(shot, 10, 70), RedPixels(shot, 150, 210) * 11 / 10) << "the red word is drawn bold";
}

class TextLayoutTest : public ::testing::Test {
protected:
    static platform::FontLibrary& Fonts() {
        static platform::FontLibrary fonts;
        return fonts;
    }
};

TEST_F(TextLayoutTest, RightToLeftWrapPutsTheRightmostWordsOnTheFirstLine) {
    ASSERT_TRUE(Fonts().Ok()) << Fonts().Error();
    platform::TextLayout layout(Fonts());
    platform::TextBlock block;
    block.rect = {0, 0, 60, 200};
    block.spans.push_back({"AAA BBB CCC", Color::White(), 20, 0});
    block.hAlign = platform::TextHAlign::Right;
    platform::TextLayoutResult ltr, rtl;
    layout.Layout(block, ltr);
    block.rightToLeft = true;
    layout.Layout(block, rtl);
    ASSERT_EQ(ltr.lineCount, rtl.lineCount);
    ASSERT_GE(rtl.lineCount, 2);
    // Glyphs come line by line from the top. Left to right "AAA" opens the first line; right to
    // left, in visual order, the rightmost word "CCC" does.
    const uint32_t a = Fonts().GetGlyph(0, 'A', 20).glyphIndex, c = Fonts().GetGlyph(0, 'C', 20).glyphIndex;
    EXPECT_EQ(ltr.glyphs.front().glyph->glyphIndex, a);
    EXPECT_EQ(rtl.glyphs.front().glyph->glyphIndex, c);
    EXPECT_EQ(rtl.glyphs.back().glyph->glyphIndex, a);
}

TEST_F(TextLayoutTest, SpansKeepTheirOwnColourAndSize) {
    platform::TextLayout layout(Fonts());
    platform::TextBlock block;
    block.rect = {0, 0, 400, 100};
    block.spans.push_back({"ab", Color::Red(), 12, 0});
    block.spans.push_back({"cd", Color::Blue(), 36, 0});
    platform::TextLayoutResult r;
    layout.Layout(block, r);
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_EQ(r.glyphs[0].color, Color::Red());
    EXPECT_EQ(r.glyphs[3].color, Color::Blue());
    EXPECT_GT(r.glyphs[3].glyph->height, r.glyphs[1].glyph->height * 2);
    // One line: the big letters and the small ones share a baseline.
    EXPECT_FLOAT_EQ(r.glyphs[1].y + static_cast<float>(r.glyphs[1].glyph->top), r.glyphs[3].y + static_cast<float>(r.glyphs[3].glyph->top));
}

TEST_F(TextLayoutTest, BoldIsHeavierAndItalicLeans) {
    const platform::Glyph& regular = Fonts().GetGlyph(0, 'l', 40);
    const platform::Glyph& bold = Fonts().GetGlyph(0, 'l', 40, platform::FontLibrary::BOLD);
    const platform::Glyph& italic = Fonts().GetGlyph(0, 'l', 40, platform::FontLibrary::ITALIC);
    EXPECT_GT(bold.width, regular.width);
    EXPECT_GT(bold.advance, regular.advance);
    EXPECT_GT(italic.width, regular.width + 4) << "the slant widens an upright stroke";
}

TEST(TextLayoutArabic, ArabicTextIsFoundByWholeCharacters) {
    // Picks the Arabic font and the right edge for plain labels, whatever the bytes around it.
    struct Case {
        std::string text;
        bool arabic;
    };
    const Case cases[] = {
        {"Play", false},
        {"\u0627\u0644\u0639\u0628", true},
        {"\u0661\u0662", true},          // Arabic-Indic digits need the Arabic font too
        {"\uFEFB", true},                  // a presentation form from the fixer
        {"a\xD8", false},                  // an Arabic lead byte cut off is no letter
        {"\xFF\xD8\xB9 ok", true},        // a bad byte before one does not hide it
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ContainsArabic(c.text), c.arabic) << c.text;
}

}  // namespace
}  // namespace platformtest
