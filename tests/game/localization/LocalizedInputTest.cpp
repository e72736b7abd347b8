/*
 * Checks LocalizedInput, one piece of a composed text, from its content to the string with colour
 * and size tags. Constructors and SetContent fill translatedContent, UpdateInput works it out
 * again for the current language, and ToString wraps it in tags, blank and line break. A rich-text
 * piece in Arabic is written mirrored, tags included, and Reverse turns such a string around
 * again. After a language switch the tests call UpdateInput before they read a translation.
 */
#include "game/localization/LocalizedInput.h"

#include "LocalizationFixture.h"

namespace {

using loctest::LocalizationManager;
using loctest::RTLFixer;
using engine::Color;
using game::LocalizedInput;
using game::LocalizedInputType;

class LocalizedInputTest : public loctest::LocalizationTest {};

TEST_F(LocalizedInputTest, ConstructionSetsTheHexColourAndTranslates) {
    const LocalizedInput empty;
    EXPECT_EQ(empty.type, LocalizedInputType::Word);
    EXPECT_EQ(empty.color, Color::Black());
    EXPECT_EQ(empty.hexColor, "000000");
    EXPECT_EQ(empty.content, "");
    EXPECT_EQ(empty.translatedContent, "");
    EXPECT_EQ(empty.size, 0);
    EXPECT_FALSE(empty.addNewLine);
    EXPECT_TRUE(empty.addSpace);
    EXPECT_FALSE(empty.isFirstInput);
    EXPECT_FALSE(empty.isTextPro);

    // The two constructors order their arguments differently. This one takes the content third,
    // followed by blank, size and first-piece flag. The longer one puts the rich-text and
    // line-break flags ahead of the content. Both have several flags in a row, so a swapped pair
    // would still compile.
    const LocalizedInput shortForm(LocalizedInputType::Word, Color(1, 0.5f, 0, 1), "Play", false, 40, true);
    // Each channel is scaled to 255 and rounded: 0.5 gives 127.5, which becomes 128 or hex 80.
    EXPECT_EQ(shortForm.hexColor, "FF8000");
    EXPECT_EQ(shortForm.translatedContent, "Play");
    EXPECT_FALSE(shortForm.addSpace);
    EXPECT_EQ(shortForm.size, 40);
    EXPECT_TRUE(shortForm.isFirstInput);
    EXPECT_FALSE(shortForm.isTextPro);
    EXPECT_FALSE(shortForm.addNewLine);

    const LocalizedInput longForm(LocalizedInputType::Number, Color(0, 0, 0, 0), true, true, "7");
    EXPECT_TRUE(longForm.isTextPro);
    EXPECT_TRUE(longForm.addNewLine);
    EXPECT_TRUE(longForm.addSpace);
    // Alpha has no place in the six digits, so a fully transparent black reads the same as an
    // opaque one.
    EXPECT_EQ(longForm.hexColor, "000000");
    EXPECT_EQ(longForm.translatedContent, "7");
}

TEST_F(LocalizedInputTest, TranslationFollowsTheKindOfPiece) {
    LocalizedInput number(LocalizedInputType::Number, Color::White(), "12");
    EXPECT_EQ(number.translatedContent, "12");
    // A literal with an Arabic letter and a diacritic: the fixer drops the mark and turns the
    // digits into Arabic-Indic ones.
    LocalizedInput literal(LocalizedInputType::Character, Color::White(), "صَ 12");
    // In English a literal passes through untouched, with its diacritic and Western digits.
    EXPECT_EQ(literal.translatedContent, "صَ 12");
    LocalizedInput word(LocalizedInputType::Word, Color::White(), "Play");
    LocalizedInput proWord(LocalizedInputType::Word, Color::White(), true, false, "Cured");
    EXPECT_EQ(proWord.translatedContent, "Robots cured");

    Arabic();
    for (LocalizedInput* piece : {&number, &literal, &word, &proWord}) piece->UpdateInput();
    EXPECT_EQ(number.translatedContent, RTLFixer::Fix("12", false, true));
    EXPECT_EQ(literal.translatedContent, RTLFixer::Fix("صَ 12", false, true));
    // The lines above compare with the fixer's own output. These two name the effect itself:
    // Arabic-Indic digits are present and the vowel mark is gone.
    EXPECT_NE(literal.translatedContent.find("١٢"), std::string::npos);
    EXPECT_EQ(literal.translatedContent.find("\u064E"), std::string::npos);
    EXPECT_EQ(word.translatedContent, RTLFixer::Fix("العب", false, true));
    // A rich-text word takes the package's own fix (diacritics kept, digits left alone).
    EXPECT_EQ(proWord.translatedContent, Shown("Cured"));

    English();
    // The update starts again from the content and not from the Arabic result, so the Western
    // digits come back.
    number.UpdateInput();
    EXPECT_EQ(number.translatedContent, "12");
}

TEST_F(LocalizedInputTest, MissingTerms) {
    LocalizedInput word(LocalizedInputType::Word, Color::White(), "Play");
    word.SetContent("NoSuchTerm");  // a plain word keeps what it showed
    EXPECT_EQ(word.translatedContent, "Play");
    word.SetContent("EnglishOnly");
    Arabic();
    word.UpdateInput();  // untranslated in Arabic: also kept
    EXPECT_EQ(word.translatedContent, "Only here");

    LocalizedInput proWord(LocalizedInputType::Word, Color::White(), true, false, "Play");
    proWord.SetContent("NoSuchTerm");  // a rich-text word shows nothing
    EXPECT_EQ(proWord.translatedContent, "");
    // Empty content still gets its trailing blank, so a missing term leaves a gap in the composed
    // text and not an empty string.
    EXPECT_EQ(proWord.ToString(true, false), " ");
}

TEST_F(LocalizedInputTest, SameContentIsNotLookedUpAgain) {
    LocalizedInput word(LocalizedInputType::Word, Color::White(), "Play");
    content_.Write("localization/terms.csv", "Key,English,Arabic\nPlay,Start,ابدأ\n");
    std::string error;
    ASSERT_TRUE(LocalizationManager::LoadTerms("localization/terms.csv", error)) << error;
    // The table already says "Start", but setting content equal to the present one returns without
    // a lookup. After a reload only UpdateInput brings the new text.
    word.SetContent("Play");
    EXPECT_EQ(word.translatedContent, "Play");
    word.UpdateInput();  // the owner's refresh does look again
    EXPECT_EQ(word.translatedContent, "Start");
}

// The two forms of a piece, for colour red (FF0000) and the translated content "X".
TEST_F(LocalizedInputTest, RendersBothFormsInBothDirections) {
    struct Case {
        const char* name;
        bool rightToLeft;
        bool ignoreColor;
        bool isTextPro;
        int size;
        bool addSpace;
        bool addNewLine;
        const char* expected;
    };
    // Size 0 leaves the size tag out, while a negative size is written. In the mirrored form each
    // tag is spelt backwards and the closing tags come first, so -3 appears as "3-". Asking for
    // rich text is not enough to mirror: the language must be Arabic too, as the second row shows.
    const Case cases[] = {
        {"left to right", false, false, false, 40, true, false, "<color=#FF0000><size=40>X</size></color> "},
        {"mirroring asked in English stays left to right", false, false, true, 40, true, false, "<color=#FF0000><size=40>X</size></color> "},
        {"line break after the blank", false, true, false, 0, true, true, "X \n"},
        {"bare", false, true, false, 0, false, false, "X"},
        {"bare in Arabic", true, true, false, 0, false, false, "X"},
        {"plain text in Arabic: blank and break first, inside the tags", true, false, false, 40, true, true,
         "<color=#FF0000><size=40> \nX</size></color>"},
        {"mirrored", true, false, true, 40, true, false, ">roloc/<>ezis/<X>04=ezis<>0000FF#=roloc< "},
        {"mirrored without colour or size", true, true, true, 0, true, true, "X \n"},
        {"mirrored, size only", true, true, true, -3, false, false, ">ezis/<X>3-=ezis<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.rightToLeft ? Arabic() : English();
        LocalizedInput piece;
        // The setter is used because the tag is built from hexColor, which has to change together
        // with the colour.
        piece.SetColor(Color::Red());
        // Writing the translation directly bypasses lookup and fixer, so every row renders the
        // same "X" in both languages.
        piece.translatedContent = "X";
        piece.size = c.size;
        piece.addSpace = c.addSpace;
        piece.addNewLine = c.addNewLine;
        EXPECT_EQ(piece.ToString(c.ignoreColor, c.isTextPro), c.expected);
        EXPECT_EQ(piece.ToString(c.ignoreColor, c.isTextPro), c.expected);  // the buffers start clean each time
    }
    // Reversed, a mirrored piece has its blank first and ordinary tags around the content.
    Arabic();
    LocalizedInput piece(LocalizedInputType::Character, Color::Red(), true, false, "ab", true, 40);
    // ToString mirrors only the tags and leaves the content as it is, so reversing the whole
    // string turns "ab" into "ba" while the tags become readable.
    EXPECT_EQ(LocalizedInput::Reverse(piece.ToString(false, true)), " <color=#FF0000><size=40>ba</size></color>");
}

TEST_F(LocalizedInputTest, ReverseKeepsWholeCharacters) {
    struct Case {
        const char* text;
        const char* reversed;
    };
    // The mixed row has characters of 1, 3, 4 and 1 bytes. Their order is reversed, but the bytes
    // inside each stay in sequence. In the last row the literal is split after the escape, because
    // a following "a" would be read as another hex digit.
    const Case cases[] = {
        {"", ""},
        {"abc", "cba"},
        {"عب", "بع"},
        {"a€😀b", "b😀€a"},
        {"\x80z", "z\x80"},       // a stray continuation byte stays one byte
        {"a\xC3", "\xC3" "a"},    // a cut sequence too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LocalizedInput::Reverse(c.text), c.reversed);
    }
}

}  // namespace
