#include "packages/localization/RtlFixer.h"

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

#include <ostream>
#include <string>

using localization::RtlFixer;

namespace {

// Expected strings below are worked out by hand from the Arabic Presentation Forms-B
// table and written in visual order, i.e. the order the renderer draws them in, left to
// right. The comment over each names the forms in that same left-to-right order.
struct Golden {
    const char* name;
    const char* input;
    const char* expected;
    bool showTashkeel = true;
    bool useHinduNumbers = false;
};

void PrintTo(const Golden& golden, std::ostream* os) { *os << golden.name; }

const Golden GOLDENS[] = {
    // alef final, beh medial, hah initial (reh does not join forward), reh final, meem initial
    {"Marhaba", "مرحبا", "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    // lam + alef as one isolated ligature
    {"LamAlefAlone", "لا", "\uFEFB"},
    // meem isolated (alef does not join forward), lam-alef final ligature, seen initial
    {"LamAlefInsideWord", "سلام", "\uFEE1\uFEFC\uFEB3"},
    // noon isolated, lam-alef-madda isolated ligature, alef isolated | Latin | beh final,
    // ain medial, lam initial, alef isolated
    {"LatinWordKeepsOrder", "العب Ironbloom الآن",
     "\uFEE5\uFEF5\uFE8D Ironbloom \uFE90\uFECC\uFEDF\uFE8D"},
    // "2026", then meem isolated, alef final, ain initial
    {"MultiDigitNumber", "عام 2026", "2026 \uFEE1\uFE8E\uFECB"},
    // "20", alef maksura final, lam initial, alef-hamza-below isolated, "10", noon final,
    // meem initial: the two numbers swap places as words do, but each reads left to right
    {"TwoNumbers", "من 10 إلى 20", "20 \uFEF0\uFEDF\uFE87 10 \uFEE6\uFEE3"},
    // hah, alef, waw, reh, alef-hamza all isolated (none of the first four joins forward)
    // | "3" | kaf final, yeh initial, dal final, lam initial
    {"SentenceWithNumber", "لديك 3 أرواح",
     "\uFEA1\uFE8D\uFEED\uFEAD\uFE83 3 \uFEDA\uFEF3\uFEAA\uFEDF"},
    // brackets are mirrored so they still open towards the word: meem final, ain medial,
    // noon initial
    {"BracketsMirrored", "(نعم)", "(\uFEE2\uFECC\uFEE7)"},
    // a line opening with a Latin word still reads right to left, so the Latin word
    // goes to the right: lam isolated, waw isolated, lam-alef-hamza-above isolated
    // ligature, alef isolated | Latin
    {"LatinFirst", "Ironbloom الأول", "\uFEDD\uFEED\uFEF7\uFE8D Ironbloom"},
    // ZWNJ keeps meem and reh apart (both isolated) and is then dropped
    {"ZwnjBreaksJoining", "م\u200Cر", "\uFEAD\uFEE1"},
    // direction marks are dropped once used
    {"RlmDropped", "\u200Fلا", "\uFEFB"},
};

class RtlFixerGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(RtlFixerGolden, MatchesHandShapedText) {
    const Golden& golden = GetParam();
    EXPECT_EQ(RtlFixer::Fix(golden.input, golden.showTashkeel, golden.useHinduNumbers), golden.expected);
}

std::string GoldenName(const ::testing::TestParamInfo<Golden>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Arabic, RtlFixerGolden, ::testing::ValuesIn(GOLDENS), GoldenName);

TEST(RtlFixer, TextWithoutArabicLettersKeepsItsOrder) {
    for (const char* text : {"", "Play", "Score: 2026 (x3)", "\u0663 \u064E", "<b>Play</b> (x2)"}) {
        EXPECT_EQ(RtlFixer::Fix(text, false, false), text) << text;
    }
}

// With the options of the game's number pieces and count lines: diacritics dropped, digits
// Arabic-Indic.
const Golden DIGITS[] = {
    {"DigitsOnly", "12", "\u0661\u0662", false, true},
    {"DigitsAmongLatin", "Score: 2026 (x3)", "Score: \u0662\u0660\u0662\u0666 (x\u0663)", false, true},
    {"DigitsInsideATagStay", "<size=40>12</size>", "<size=40>\u0661\u0662</size>", false, true},
    // same forms as the SentenceWithNumber golden, with U+0663 for "3"
    {"Mixed", "لديك 3 أرواح", "\uFEA1\uFE8D\uFEED\uFEAD\uFE83 \u0663 \uFEDA\uFEF3\uFEAA\uFEDF", false, true},
    // the Arabic-Indic digits of a multi-digit number still read left to right
    {"MultiDigit", "عام 2026", "\u0662\u0660\u0662\u0666 \uFEE1\uFE8E\uFECB", false, true},
    // a line of only numbers in an Arabic text reads right to left like the line above it
    {"NumberOnlyLine", "مرحبا\n10 - 20", "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3\n\u0662\u0660 - \u0661\u0660", false, true},
    {"NumberOnlyFirstLine", "3 / 4\r\nمرحبا", "\u0664 / \u0663\r\n\uFE8E\uFE92\uFEA3\uFEAE\uFEE3", false, true},
};

INSTANTIATE_TEST_SUITE_P(Digits, RtlFixerGolden, ::testing::ValuesIn(DIGITS), GoldenName);

TEST(RtlFixer, NumberOnlyLineOfAnArabicTextReadsRightToLeftWithoutTheDigitsOption) {
    EXPECT_EQ(RtlFixer::Fix("مرحبا\n10 - 20"), "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3\n20 - 10");
}

// Tags stay around the letters they enclose, in visual order like the letters.
const Golden TAGS[] = {
    // beh final, ain medial, lam initial, alef isolated
    {"WholeWord", "<b>العب</b>", "<b>\uFE90\uFECC\uFEDF\uFE8D</b>"},
    {"FirstWordGoesRight", "<color=#FF0000>العب</color> الآن",
     "\uFEE5\uFEF5\uFE8D <color=#FF0000>\uFE90\uFECC\uFEDF\uFE8D</color>"},
    {"NestedAroundANumber", "<size=40>من <b>10</b> إلى 20</size>",
     "<size=40>20 \uFEF0\uFEDF\uFE87 <b>10</b> \uFEE6\uFEE3</size>"},
    {"ItalicAndRelativeSize", "<i>لا</i> <size=+4>سلام</size>", "<size=+4>\uFEE1\uFEFC\uFEB3</size> <i>\uFEFB</i>"},
    // bold over "cd العب": the Latin run stays left to right, so the tag's letters end up
    // apart and it is written around each piece
    {"SplitByReordering", "ab <b>cd العب</b>", "<b>\uFE90\uFECC\uFEDF\uFE8D </b>ab <b>cd</b>"},
    {"SpanningLines", "<b>مرحبا\nلا</b>", "<b>\uFE8E\uFE92\uFEA3\uFEAE\uFEE3</b>\n<b>\uFEFB</b>"},
    // a tag between two letters does not break their joining
    {"InsideAWord", "ال<color=red>ع</color>ب", "\uFE90<color=red>\uFECC</color>\uFEDF\uFE8D"},
    // not a tag the rich text knows: text, mirrored with the rest
    {"UnknownTagIsText", "<u>لا</u>", "<u/>\uFEFB<u>"},
};

INSTANTIATE_TEST_SUITE_P(Tags, RtlFixerGolden, ::testing::ValuesIn(TAGS), GoldenName);

TEST(RtlFixer, LamAlefLigatureHoldsEveryDiacriticWrittenBetweenThem) {
    // The mark follows the ligature, where a zero-width mark glyph lands on it.
    const char32_t marks[] = {0x064E, 0x064F, 0x0650, 0x0652, 0x0651, 0x064B, 0x064C, 0x064D, 0x0670};
    for (const char32_t mark : marks) {
        std::string input = "\u0644";
        std::string mark8;
        engine::AppendUtf8(mark8, mark);
        input += mark8 + "\u0627";
        EXPECT_EQ(RtlFixer::Fix(input), "\uFEFB" + mark8) << std::hex << static_cast<uint32_t>(mark);
        EXPECT_EQ(RtlFixer::Fix(input, false), "\uFEFB") << std::hex << static_cast<uint32_t>(mark);
    }
    // shadda and a vowel together keep their order
    EXPECT_EQ(RtlFixer::Fix("\u0644\u0651\u064E\u0627"), "\uFEFB\u0651\u064E");
    // each alef that makes a ligature: with madda, hamza above, hamza below
    EXPECT_EQ(RtlFixer::Fix("\u0644\u064E\u0622"), "\uFEF5\u064E");
    EXPECT_EQ(RtlFixer::Fix("\u0644\u064E\u0623"), "\uFEF7\u064E");
    EXPECT_EQ(RtlFixer::Fix("\u0644\u0650\u0625"), "\uFEF9\u0650");
    // inside a word: meem isolated, lam-alef final with its fatha, seen initial
    EXPECT_EQ(RtlFixer::Fix("سلَام"), "\uFEE1\uFEFC\u064E\uFEB3");
    // marks on both letters
    EXPECT_EQ(RtlFixer::Fix("\u0644\u064E\u0627\u064B"), "\uFEFB\u064E\u064B");
    // a lam before a letter that is no alef keeps its mark where it was
    EXPECT_EQ(RtlFixer::Fix("\u0644\u064E\u0628"), "\uFE90\uFEDF\u064E");
}

TEST(RtlFixer, TashkeelKeptAfterItsLetterOrDropped) {
    // م َ ر ْ ح َ ب ً ا: each mark follows its letter in visual order, so a zero-width
    // mark glyph drawn next lands on it
    const char* voweled = "مَرْحَبًا";
    EXPECT_EQ(RtlFixer::Fix(voweled, true), "\uFE8E\uFE92\u064B\uFEA3\u064E\uFEAE\u0652\uFEE3\u064E");
    EXPECT_EQ(RtlFixer::Fix(voweled, false), "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3");
    // superscript alef and a Quranic small high mark are dropped; the end-of-ayah sign
    // in the same block is text and stays
    EXPECT_EQ(RtlFixer::Fix("ل\u0670\u06D6ا\u06DD", false), "\u06DD\uFEFB");
}

TEST(RtlFixer, EachLineIsFixedOnItsOwnInOrder) {
    EXPECT_EQ(RtlFixer::Fix("Play\nمرحبا\r\nلا\rسلام\n"),
              "Play\n\uFE8E\uFE92\uFEA3\uFEAE\uFEE3\r\n\uFEFB\r\uFEE1\uFEFC\uFEB3\n");
    EXPECT_EQ(RtlFixer::Fix("\n\n"), "\n\n");
    // a line of nothing but a direction control or a dropped mark comes out empty; the CR before
    // it and the LF after it stay two breaks
    EXPECT_EQ(RtlFixer::Fix("\r\u2067\nا"), "\r\r\uFE8D");
    EXPECT_EQ(RtlFixer::Fix("\r\r\u0651\nت", false), "\r\r\r\uFE95");
}

TEST(RtlFixer, InvalidUtf8BecomesReplacementCharacter) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"abc\xC3", "abc\uFFFD"},                    // truncated at the end
        {"a\xE2\x82z", "a\uFFFDz"},                  // one broken character, one U+FFFD
        {"\xC0\xAF", "\uFFFD\uFFFD"},                // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},      // encoded surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        // inside Arabic: the damaged byte breaks the joining like any non-letter
        {"مر\xFFحبا", "\uFE8E\uFE92\uFEA3\uFFFD\uFEAE\uFEE3"},
    };
    for (const Case& c : cases) EXPECT_EQ(RtlFixer::Fix(c.input), c.expected) << c.input;
}

TEST(RtlFixer, ScratchVariantMatchesAcrossReuse) {
    RtlFixer fixer;
    const std::string longLine = "العب Ironbloom الآن، لديك 3 أرواح (نعم)\nمرحبا";
    EXPECT_EQ(fixer.FixInto(longLine), RtlFixer::Fix(longLine));
    EXPECT_EQ(fixer.FixInto("سلام"), "\uFEE1\uFEFC\uFEB3");
    EXPECT_EQ(fixer.FixInto("Play"), "Play");
    EXPECT_EQ(fixer.FixInto(longLine, false, true), RtlFixer::Fix(longLine, false, true));
}

}  // namespace
