/*
 * Checks the text names of alignments in both directions. A TextAlignment is built from a
 * horizontal and a vertical part, turned into a name by AlignmentName and read back by
 * ParseAlignment. ParseAlignment reports success through its return value and writes the result to
 * its second argument. The cases cover the full round trip, the pairs behind some of the named
 * constants, and the spellings the parser takes or refuses.
 */
#include "packages/richtext/TextAlignment.h"

#include <gtest/gtest.h>

#include <set>

namespace richtext {
namespace {

TEST(TextAlignment, EveryCombinationHasOneNameThatReadsBack) {
    const HorizontalAlignment hs[] = {HorizontalAlignment::Left, HorizontalAlignment::Center,
                                      HorizontalAlignment::Right, HorizontalAlignment::Justified};
    const VerticalAlignment vs[] = {VerticalAlignment::Top, VerticalAlignment::Middle,
                                    VerticalAlignment::Baseline, VerticalAlignment::Bottom};
    std::set<std::string> names;
    for (const auto v : vs) {
        for (const auto h : hs) {
            const TextAlignment alignment{h, v};
            const std::string name = AlignmentName(alignment);
            names.insert(name);
            // Starts from a fixed value, so a parse that returned true without writing would fail
            // the comparison for the other combinations.
            TextAlignment read = TextAlignment::BottomJustified;
            ASSERT_TRUE(ParseAlignment(name, read)) << name;
            EXPECT_EQ(read, alignment) << name;
        }
    }
    // Four vertical times four horizontal parts make 16; the set drops duplicates, so two
    // combinations sharing a name would leave fewer.
    EXPECT_EQ(names.size(), 16u);
}

TEST(TextAlignment, NamesMatchTheirMeaning) {
    EXPECT_EQ(AlignmentName(TextAlignment::Center), "Center");
    EXPECT_EQ(TextAlignment::Center, (TextAlignment{HorizontalAlignment::Center, VerticalAlignment::Middle}));
    EXPECT_EQ(TextAlignment::Top, (TextAlignment{HorizontalAlignment::Center, VerticalAlignment::Top}));
    EXPECT_EQ(TextAlignment::BaselineRight,
              (TextAlignment{HorizontalAlignment::Right, VerticalAlignment::Baseline}));
    EXPECT_EQ(TextAlignment::Justified,
              (TextAlignment{HorizontalAlignment::Justified, VerticalAlignment::Middle}));
}

TEST(TextAlignment, ParseAcceptsHandWrittenFormsAndRejectsOthers) {
    TextAlignment out;
    ASSERT_TRUE(ParseAlignment("top-left", out));
    EXPECT_EQ(out, TextAlignment::TopLeft);
    ASSERT_TRUE(ParseAlignment("BOTTOM_RIGHT", out));
    EXPECT_EQ(out, TextAlignment::BottomRight);
    ASSERT_TRUE(ParseAlignment("Baseline Justified", out));
    EXPECT_EQ(out, TextAlignment::BaselineJustified);

    // Near misses: a bare separator, one letter too many, a name cut short, and a byte outside
    // ASCII, which is negative where char is signed. A refused text must also leave the output as
    // it was.
    for (const char* bad : {"", "-", "Middle", "TopLeftX", "Topleftt", "Cent", "Bottom\xFF"}) {
        TextAlignment untouched = TextAlignment::Bottom;
        EXPECT_FALSE(ParseAlignment(bad, untouched)) << bad;
        EXPECT_EQ(untouched, TextAlignment::Bottom) << bad;
    }
}

}  // namespace
}  // namespace richtext
