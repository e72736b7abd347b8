/*
 * Checks colour parsing, formatting, conversion between float and byte channels, and arithmetic.
 * Text becomes a float Color, which the tests turn into Color32 to compare whole bytes. The
 * reverse path goes from bytes through Color to a hex string and back, so rounding must bring each
 * byte back unchanged.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(ColorTest, ParsesHexAndNames) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Six digits imply alpha 255, eight carry their own: 80 in hex is 128. Names and digits match
    // in either case.
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}},    {"#00ff0080", {0, 255, 0, 128}}, {"#1a2B3c", {26, 43, 60, 255}},
        {"#00000000", {0, 0, 0, 0}},      {"red", {255, 0, 0, 255}},       {"White", {255, 255, 255, 255}},
        {"BLACK", {0, 0, 0, 255}},        {"green", {0, 255, 0, 255}},     {"blue", {0, 0, 255, 255}},
        {"yellow", {255, 255, 0, 255}},   {"clear", {0, 0, 0, 0}},         {"Cyan", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}},  {"grey", {128, 128, 128, 255}},  {"orange", {255, 128, 0, 255}},
        {"purple", {128, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        Color out;
        ASSERT_TRUE(ParseHtmlColor(c.text, out)) << c.text;
        EXPECT_EQ(Color32(out), c.expected) << c.text;
    }
}

TEST(ColorTest, RejectsMalformedInputAndKeepsOutput) {
    // Only six or eight digits pass, so the short #FFF form is refused, as are stray spaces and
    // partial names like "re".
    const char* bad[] = {"",        "#",          "FF0000",    "#FFF",   "#FFFF",    "#FF000",  "#FF00000",
                         "#GG0000", "#FF0000FF0", "#FF 000",   " red",   "red ",     "violet",  "#ff00zz",
                         "##FF0000", "re",        "#FF0000\n"};
    for (const char* text : bad) {
        // Gray is a marker: a parser that wrote some channels before failing would change it.
        Color out = Color::Gray();
        EXPECT_FALSE(ParseHtmlColor(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color::Gray()) << '"' << text << '"';
    }
    // A view into a larger buffer must not read past its end.
    const std::string_view truncated = std::string_view("#FF0000AA").substr(0, 5);
    Color out;
    // The view holds "#FF00" while the buffer goes on with "00AA", so a parser ignoring the view's
    // length would find eight valid digits.
    EXPECT_FALSE(ParseHtmlColor(truncated, out));
}

TEST(ColorTest, Color32ConversionRoundsAndClamps) {
    // Halves round up: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(Color32(Color(0.5f, 0.0f, 1.0f, 1.0f)), Color32(128, 0, 255, 255));
    EXPECT_EQ(Color32(Color(0.499f / 255.0f, 1.51f / 255.0f, 2.49f / 255.0f, 0.0f)), Color32(0, 2, 2, 0));
    // Out-of-range channels clamp to 0 or 255, and NaN becomes 0.
    EXPECT_EQ(Color32(Color(-3.0f, 7.0f, std::nanf(""), 1.0f)), Color32(0, 255, 0, 255));
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<uint8_t>(v);
        const Color32 c{b, b, b, b};
        ASSERT_EQ(Color32(Color(c)), c) << v;
    }
}

TEST(ColorTest, HtmlStringsAreUpperCaseHex) {
    // The 0C byte shows that a leading zero is kept.
    const Color c = Color32(0xAB, 0x0C, 0xEF, 0x7F);
    EXPECT_EQ(ToHtmlRGB(c), "AB0CEF");
    EXPECT_EQ(ToHtmlRGBA(c), "AB0CEF7F");
    EXPECT_EQ(ToHtmlRGBA(Color::Clear()), "00000000");
    Color back;
    ASSERT_TRUE(ParseHtmlColor("#" + ToHtmlRGBA(c), back));
    EXPECT_EQ(back, c);
}

TEST(ColorTest, Arithmetic) {
    // Sums are not clamped, so the two alphas add up to 2.
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 4, 0), Color(0.5f, 0.25f, 1, 0));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color::Gray());
}

}  // namespace
}  // namespace engine
