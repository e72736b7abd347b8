#include "packages/richtext/MarkupStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace richtext {
namespace {

TEST(MarkupStyles, MirrorKeepsEveryTagAroundTheCharactersItEnclosed) {
    struct Case {
        const char* markup;
        const char* mirrored;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "nialp"},
        {"<b>abc</b>", "<b>cba</b>"},
        {"a<color=red>bc</color>d", "d<color=red>cb</color>a"},
        {"<size=+4>a<b>bc</b></size>d", "d<size=+4><b>cb</b>a</size>"},
        {"<i>x", "<i>x</i>"},  // open to the end: closed where the text ends
        // overlapping tags: each kind closes on its own, so the mirror reopens what goes on
        {"<b>a<i>b</b>c</i>", "<i>c</i><b><i>b</i>a</b>"},
        {"<b></b>ab", "ba"},                        // a tag around nothing leaves nothing
        {"<COLOR=\"#00FF00\">ab</COLOR>", "<COLOR=\"#00FF00\">ba</color>"},  // written as it stood
        {"<foo>ab", "ba>oof<"},                       // no tag of ours: text
        {"<b>\u0645\u0631</b>\nx", "x\n<b>\u0631\u0645</b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(MirrorMarkup(c.markup), c.mirrored) << c.markup;
}

TEST(MarkupStyles, MirroredMarkupShownMirroredReadsAsTheOriginal) {
    // What the localize component relies on: a right-to-left component mirrors its text again,
    // and must show the runs the original markup has.
    const char* markups[] = {
        "<color=red>red</color> and <size=150%>big <b>bold</b></size>",
        "a<b>b<i>c</b>d</i>e",
        "<size=30>x<size=+4>y</size>z</size>",
        "<color=purple><i>\u0627\u0644\u0639\u0628</i></color> \u0627\u0644\u0622\u0646",
    };
    for (const char* markup : markups) {
        SCOPED_TRACE(markup);
        ParsedText shown = Parse(MirrorMarkup(markup), RunColor{}, 20.0f);
        ReverseForRightToLeft(shown);
        const ParsedText original = Parse(markup, RunColor{}, 20.0f);
        ASSERT_EQ(shown.runs.size(), original.runs.size()) << shown.plainText;
        for (size_t i = 0; i < shown.runs.size(); ++i) {
            EXPECT_EQ(shown.runs[i].text, original.runs[i].text) << "run " << i;
            EXPECT_TRUE(shown.runs[i].SameStyle(original.runs[i])) << "run " << i;
        }
    }
}

TEST(MarkupStyles, CharactersKeepTheirStyleWhereverTheyMove) {
    MarkupStyles styles;
    std::vector<uint32_t> codepoints;
    std::vector<uint32_t> ids;
    EXPECT_TRUE(styles.Split("a<b>bc</b>d", codepoints, ids));
    ASSERT_EQ(codepoints, (std::vector<uint32_t>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(ids[1], ids[2]);
    EXPECT_NE(ids[1], 0u);

    // Any order, any subset: "c" and "b" apart get a tag each.
    const uint32_t order[] = {2, 0, 1};
    std::vector<uint32_t> moved, movedIds;
    for (const uint32_t i : order) {
        moved.push_back(codepoints[i]);
        movedIds.push_back(ids[i]);
    }
    std::string out = "so far:";
    styles.Join(moved.data(), movedIds.data(), moved.size(), out);
    EXPECT_EQ(out, "so far:<b>c</b>a<b>b</b>");

    // Damaged bytes come out as U+FFFD, and a new split forgets the old tags.
    EXPECT_FALSE(styles.Split("x\xFFy", codepoints, ids));
    out.clear();
    styles.Join(codepoints.data(), ids.data(), codepoints.size(), out);
    EXPECT_EQ(out, "x\uFFFDy");
}

}  // namespace
}  // namespace richtext
