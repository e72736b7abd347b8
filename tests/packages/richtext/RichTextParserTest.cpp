/*
 * Feeds markup to the parser and compares the styled runs, the plain text and the warnings that
 * come out. Most tests are tables: Parse makes the runs, Describe turns them into a short string
 * to compare, and ExpectConsistent checks the rules that hold for any input. Broken tags and
 * damaged UTF-8 must never lose the text around them. Right-to-left mirroring is a separate step
 * on a finished parse, and it has to keep the same rules.
 */
#include "packages/richtext/RichTextParser.h"

#include "packages/richtext/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace richtext {
namespace {

// A grey that none of the tables asks for, so a run that wrongly falls back to the base colour
// stands out.
constexpr RunColor BASE_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float BASE_SIZE = 20.0f;

// Writes red, green, blue and alpha as two digits each. Rounding matters for halves: 0.5 * 255 is
// 127.5, which becomes 128 and prints as 80. The buffer fits the eight digits and the terminator
// for channels from 0 to 1.
std::string Hex(const RunColor& c) {
    char buffer[16];
    const auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255.0f)); };
    std::snprintf(buffer, sizeof buffer, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buffer;
}

// One line per run, naming only what the tags changed, so tables of expectations stay short
// and a failure shows the whole picture.
std::string Describe(const ParsedText& parsed) {
    std::string out;
    // The parts come in a fixed order, so bold red text at size 30 reads "[x #ff0000ff 30 b]". The
    // flags decide what is printed, not the values, which lets a size equal to the base still
    // show.
    for (const TextRun& run : parsed.runs) {
        out += "[" + run.text;
        if (run.hasColor) out += " #" + Hex(run.color);
        if (run.hasSize) {
            char size[32];
            // %g drops trailing zeros, giving "30" and "12.5" as the tables write them.
            std::snprintf(size, sizeof size, " %g", run.size);
            out += size;
        }
        if (run.bold) out += " b";
        if (run.italic) out += " i";
        out += "]";
    }
    return out;
}

// Properties every parse must keep, whatever the input.
void ExpectConsistent(const ParsedText& parsed) {
    std::string joined;
    for (size_t i = 0; i < parsed.runs.size(); ++i) {
        const TextRun& run = parsed.runs[i];
        EXPECT_FALSE(run.text.empty()) << "run " << i;
        EXPECT_TRUE(IsValidUtf8(run.text)) << "run " << i;
        // Neighbours in the same style have to be one run, otherwise the same text could come out
        // cut in different ways.
        if (i > 0) {
            EXPECT_FALSE(run.SameStyle(parsed.runs[i - 1])) << "run " << i << " should have merged";
        }
        // Runs without a tag of their own still carry the base values, so color and size can be
        // read without asking the flags first.
        if (!run.hasColor) {
            EXPECT_EQ(run.color, BASE_COLOR);
        }
        if (!run.hasSize) {
            EXPECT_EQ(run.size, BASE_SIZE);
        }
        joined += run.text;
    }
    EXPECT_EQ(parsed.plainText, joined);
}

struct Case {
    const char* markup;
    const char* runs;
};

void CheckTable(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const ParsedText parsed = Parse(c.markup, BASE_COLOR, BASE_SIZE);
        EXPECT_EQ(Describe(parsed), c.runs);
        ExpectConsistent(parsed);
    }
}

TEST(RichTextParser, PlainTextIsOneRunInTheBaseStyle) {
    const ParsedText parsed = Parse("The gate is sealed.", BASE_COLOR, BASE_SIZE);
    ASSERT_EQ(parsed.runs.size(), 1u);
    EXPECT_EQ(parsed.runs[0].text, "The gate is sealed.");
    EXPECT_EQ(parsed.runs[0].color, BASE_COLOR);
    EXPECT_EQ(parsed.runs[0].size, BASE_SIZE);
    EXPECT_FALSE(parsed.runs[0].hasColor || parsed.runs[0].hasSize || parsed.runs[0].bold || parsed.runs[0].italic);
    EXPECT_TRUE(parsed.warnings.empty());

    // Empty input gives no run at all, not one run with empty text.
    EXPECT_TRUE(Parse("", BASE_COLOR, BASE_SIZE).runs.empty());
}

TEST(RichTextParser, ColourValueForms) {
    // Six digits mean full opacity, eight carry the alpha at the end. Quotes of either kind are
    // optional, and case matters neither in tag names nor in colour names.
    CheckTable({
        {"<color=#FF8000>x", "[x #ff8000ff]"},
        {"<color=#ff800040>x", "[x #ff800040]"},
        {"<color=\"#00FF00\">x", "[x #00ff00ff]"},
        {"<color='#00ff00'>x", "[x #00ff00ff]"},
        {"<COLOR=Red>x", "[x #ff0000ff]"},
        {"<color=green>a<color=blue>b<color=white>c<color=black>d", "[a #00ff00ff][b #0000ffff][c #ffffffff][d #000000ff]"},
        {"<color=yellow>a<color=orange>b<color=purple>c", "[a #ffff00ff][b #ff8000ff][c #800080ff]"},
    });
}

TEST(RichTextParser, TagsNestOnAStackPerKind) {
    // A closing tag takes the top off its own kind's stack and uncovers the value below. In the
    // first case </color> after "d" brings red back, while size 30 stays until </size>. Bold is
    // counted too: after "<b><b>a</b>" the next letter is still bold.
    CheckTable({
        {"a<color=red>b<size=30>c<color=#00FF0080>d</color>e</size>f</color>g",
         "[a][b #ff0000ff][c #ff0000ff 30][d #00ff0080 30][e #ff0000ff 30][f #ff0000ff][g]"},
        // Closing one kind leaves the other kind alone, even when closed out of order.
        {"<color=red><size=30>a</color>b</size>c", "[a #ff0000ff 30][b 30][c]"},
        {"<b>a<i>b</b>c</i>d", "[a b][b b i][c i][d]"},
        {"<b><b>a</b>b</b>c", "[ab b][c]"},
        // Open tags run to the end.
        {"<color=red><size=8>end", "[end #ff0000ff 8]"},
    });
}

TEST(RichTextParser, SizesAbsoluteAndRelative) {
    // With a base of 20, 150% gives 30 and +4 gives 24. Inside <size=10>, 200% gives 20, and its
    // closing tag returns to 10. Results are held between 1 and 1000: 20 - 50 becomes 1 and 20 +
    // 5000 becomes 1000.
    CheckTable({
        {"<size=12.5>x", "[x 12.5]"},
        {"<size=\"14\">x", "[x 14]"},
        {"<size=150%>x", "[x 30]"},
        {"<size=+4>x", "[x 24]"},
        {"<size=-2>x", "[x 18]"},
        // Relative to the innermost open size, not the base.
        {"<size=10><size=200%>a</size>b</size>c", "[a 20][b 10][c]"},
        {"<size=10><size=+0.5>x", "[x 10.5]"},
        // Relative sizes clamp instead of failing.
        {"<size=-50>x", "[x 1]"},
        {"<size=0%>x", "[x 1]"},
        {"<size=+5000>x", "[x 1000]"},
    });
}

TEST(RichTextParser, AdjacentEqualStylesMergeAndEmptyRunsVanish) {
    // Runs merge by the style they end up with, not by their tags, so red and #FF0000 join. A tag
    // around nothing leaves no run, and the text on both sides of it joins up again.
    CheckTable({
        {"<color=red>a</color><color=#FF0000>b</color>", "[ab #ff0000ff]"},
        {"a<b></b>b<i></i>c", "[abc]"},
        {"<size=20>a</size>", "[a 20]"},  // explicitly sized at the base size still counts as sized
        {"<color=red></color><size=5></size>", ""},
        {"a<size=5></size>b", "[ab]"},
    });
}

TEST(RichTextParser, BrokenTagsAreShownAsWrittenAndReported) {
    struct Broken {
        const char* markup;
        const char* plain;
        bool warns;
    };
    // Absolute sizes out of range are refused, unlike relative ones, which clamp. A new '<' ends
    // an unfinished tag: in "<color=<b>x" the first part is shown as text and <b> still works as a
    // tag.
    const Broken cases[] = {
        {"a</color>b", "a</color>b", true},
        {"<b>a</b></b>", "a</b>", true},
        {"<color=zzz>x", "<color=zzz>x", true},
        {"<color=#12345>x", "<color=#12345>x", true},
        {"<color=#12345G>x", "<color=#12345G>x", true},
        {"<color=\"#FF0000>x", "<color=\"#FF0000>x", true},
        {"<color>x", "<color>x", true},
        {"<color=>x", "<color=>x", true},
        {"<size=abc>x", "<size=abc>x", true},
        {"<size=0>x", "<size=0>x", true},
        {"<size=5000>x", "<size=5000>x", true},
        {"<size=nan>x", "<size=nan>x", true},
        {"<size=inf>x", "<size=inf>x", true},
        {"<size=-50%>x", "<size=-50%>x", true},
        {"<size=12px>x", "<size=12px>x", true},
        {"<size=+>x", "<size=+>x", true},
        {"<b=1>x", "<b=1>x", true},
        {"<b>x</b=1>", "x</b=1>", true},
        {"<wave>x</wave>", "<wave>x</wave>", true},
        {"<color=red", "<color=red", true},
        {"tail <", "tail <", false},
        {"<<b>x", "<x", false},
        {"<color=<b>x", "<color=x", true},
        // Prose comparisons are not tags and are not worth a warning either.
        {"if a < b > c", "if a < b > c", false},
        {"<3 <>", "<3 <>", false},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.markup);
        const ParsedText parsed = Parse(c.markup, BASE_COLOR, BASE_SIZE);
        EXPECT_EQ(parsed.plainText, c.plain);
        // Compared both ways, so a warning on harmless prose fails just like a missing one.
        EXPECT_EQ(!parsed.warnings.empty(), c.warns);
        ExpectConsistent(parsed);
    }
}

TEST(RichTextParser, LiteralTagKeepsTheStyleAroundIt) {
    const ParsedText parsed = Parse("<color=red>a<bogus>b</color>c", BASE_COLOR, BASE_SIZE);
    EXPECT_EQ(Describe(parsed), "[a<bogus>b #ff0000ff][c]");
    ASSERT_EQ(parsed.warnings.size(), 1u);
    EXPECT_NE(parsed.warnings[0].find("<bogus>"), std::string::npos) << parsed.warnings[0];
    // Offsets count from 0: "<color=red>" fills bytes 0 to 10, "a" is byte 11 and the bad tag
    // starts at 12.
    EXPECT_NE(parsed.warnings[0].find("byte 12"), std::string::npos) << parsed.warnings[0];
}

TEST(RichTextParser, WarningsAreBounded) {
    std::string markup;
    for (int i = 0; i < 200; ++i) markup += "<oops>";
    const ParsedText parsed = Parse(markup, BASE_COLOR, BASE_SIZE);
    EXPECT_EQ(parsed.plainText, markup);
    // Two hundred bad tags are all kept in the text, but the list of warnings must stop growing,
    // or one bad string could flood the log.
    EXPECT_LE(parsed.warnings.size(), 17u);
}

TEST(RichTextParser, ArabicInsideColourKeepsItsBytes) {
    const std::string arabic = "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643";  // "مرحبا بك"
    const ParsedText parsed = Parse("<color=green>" + arabic + "</color>!", BASE_COLOR, BASE_SIZE);
    ASSERT_EQ(parsed.runs.size(), 2u);
    EXPECT_EQ(parsed.runs[0].text, arabic);
    EXPECT_TRUE(parsed.runs[0].hasColor);
    EXPECT_EQ(parsed.plainText, arabic + "!");
    EXPECT_TRUE(parsed.warnings.empty());
}

TEST(RichTextParser, ReverseForRightToLeftMirrorsRunsAndCodepoints) {
    // Mixed widths: ASCII, two-byte Arabic, a three-byte sign and a four-byte emoji.
    ParsedText parsed = Parse("ab<color=red>\u0633\u0644\u0627\u0645</color><size=30>\u20ac\U0001F525</size>",
                              BASE_COLOR, BASE_SIZE);
    // The order of the runs and the codepoints inside each run are both turned round, while each
    // style stays with its own text. Turning bytes round instead would tear the longer sequences
    // apart.
    ReverseForRightToLeft(parsed);
    EXPECT_EQ(Describe(parsed), "[\U0001F525\u20ac 30][\u0645\u0627\u0644\u0633 #ff0000ff][ba]");
    ExpectConsistent(parsed);

    // Mirroring twice restores the original order.
    ReverseForRightToLeft(parsed);
    EXPECT_EQ(parsed.plainText, "ab\u0633\u0644\u0627\u0645\u20ac\U0001F525");
}

TEST(RichTextParser, InvalidUtf8NeverBreaksParsing) {
    // The damage sits in plain text, inside tag values and at the very end of the input, where a
    // sequence could be read past its end.
    const char* cases[] = {
        "\xFF\xFE<b>\x80</b>",
        "<color=red>\xE2\x82</color>",
        "<color=\xC3>x",
        "<size=1\xC0\xAF>x",
        "ok\xED\xA0\x80<i>\xF4\x90\x80\x80",
        "\xF0\x9F\x98",
        "<\xE2\x82",
    };
    for (const char* markup : cases) {
        // Prints the raw bytes as escapes, so the trace stays readable.
        SCOPED_TRACE(::testing::PrintToString(std::string(markup)));
        ParsedText parsed = Parse(markup, BASE_COLOR, BASE_SIZE);
        ExpectConsistent(parsed);
        EXPECT_FALSE(parsed.plainText.empty());
        EXPECT_FALSE(parsed.warnings.empty());
        // Warnings can quote the markup, so damaged bytes must not get into them either.
        for (const std::string& warning : parsed.warnings) EXPECT_TRUE(IsValidUtf8(warning)) << warning;
        ReverseForRightToLeft(parsed);
        ExpectConsistent(parsed);
    }
    // Bytes that are damaged are replaced, the rest survive.
    EXPECT_EQ(Parse("a\x80<b>b</b>", BASE_COLOR, BASE_SIZE).plainText, "a\uFFFDb");
}

TEST(RichTextParser, ParseIntoMatchesParseWhenReused) {
    ParsedText reused;
    // Leaves six runs and a warning behind. The next markup has only two runs and no warning, so
    // anything not cleared would show.
    ParseInto("<color=red>one</color> <size=40>two</size> <b>three</b> <bogus>", BASE_COLOR, BASE_SIZE, reused);
    const char* next = "<i>short</i> tail";
    ParseInto(next, BASE_COLOR, BASE_SIZE, reused);
    const ParsedText fresh = Parse(next, BASE_COLOR, BASE_SIZE);
    EXPECT_EQ(Describe(reused), Describe(fresh));
    EXPECT_EQ(reused.plainText, fresh.plainText);
    EXPECT_TRUE(reused.warnings.empty());
    ExpectConsistent(reused);
}

TEST(RichTextParser, StripTagsKeepsWhatTheReaderSees) {
    // Takes out only the tags the parser understands; an unknown one stays, just as it would on
    // screen.
    EXPECT_EQ(StripTags("<b>Hi</b> <color=red>there</color>, <size=-4>friend</size> <oops>"),
              "Hi there, friend <oops>");
}

}  // namespace
}  // namespace richtext
