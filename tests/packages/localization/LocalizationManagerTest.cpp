/*
 * Tests the static term table behind the game's translated text, from loading a CSV file to the
 * string a caller gets back. Most tests share a fixture that loads a small table and counts
 * localize notifications, so each can check both the returned text and whether listeners were told
 * to redraw. A lookup picks the language column, then optionally fills in parameters, wraps and
 * fixes right-to-left text, in that order. The manager's state is process-wide, so the tests reset
 * it around themselves. The last test loads the game's real table instead of the small one.
 */
#include "packages/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Log.h"
#include "packages/localization/RtlFixer.h"
#include "support/EngineFixture.h"

using localization::LocalizationManager;
using localization::RTLFixer;

namespace {

// Each row serves a certain check. The brackets around French mark that language as disabled and
// are not part of its name. The empty Arabic cell of EnglishOnly stands for a missing translation,
// and Tally has numbers that land on a line of their own when wrapped.
const char* const TERMS =
    "Key,English,Arabic,[French]\n"
    "Play,Play,العب,Jouer\n"
    "Lives,You have 3 lives,لديك 3 أرواح,\n"
    "Story,One two three four five,واحد اثنان ثلاثة أربعة خمسة ستة,\n"
    "Cured,{count} cured,{count} معالجة,\n"
    "Tally,Points 10 20,النقاط 10 20,\n"
    "EnglishOnly,Only English,,\n";

class LocalizationManagerTest : public ::testing::Test {
protected:
    // The state is reset first so that no table or language from an earlier test remains. The
    // counter is zeroed last, because it is a static that keeps its value from one test to the
    // next.
    void SetUp() override {
        engine::ResetProcessState();
        content_.Write("localization/terms.csv", TERMS);
        std::string error;
        ASSERT_TRUE(LocalizationManager::LoadTerms("localization/terms.csv", error)) << error;
        LocalizationManager::OnLocalizeEvent().AddListener(Counter());
        raised() = 0;
    }
    void TearDown() override {
        LocalizationManager::OnLocalizeEvent().RemoveListener(Counter());
        engine::ResetProcessState();
    }

    static int& raised() {
        static int count = 0;
        return count;
    }
    // Each call builds a new callback, but all of them carry the address of the same static key.
    // That lets TearDown remove the listener that SetUp added without storing the callback.
    static engine::Callback<> Counter() {
        static const int key = 0;
        return engine::Callback<>::Keyed(&key, [] { ++raised(); });
    }

    testsupport::TempContent content_;
    engine::LogCapture log_;
};

TEST_F(LocalizationManagerTest, LanguagesComeFromTheHeader) {
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    // By default the list leaves out disabled languages; passing false includes them. Indices
    // count every column, so French is 2 whether or not it is enabled.
    EXPECT_EQ(LocalizationManager::GetAllLanguages(), (std::vector<std::string>{"English", "Arabic"}));
    EXPECT_EQ(LocalizationManager::GetAllLanguages(false), (std::vector<std::string>{"English", "Arabic", "French"}));
    EXPECT_EQ(LocalizationManager::GetLanguageIndex("Arabic"), 1);
    EXPECT_TRUE(LocalizationManager::HasLanguage("French"));
    EXPECT_FALSE(LocalizationManager::HasLanguage("Elvish"));
    EXPECT_EQ(LocalizationManager::GetLanguageIndex("French"), 2);

    // A disabled language is not offered until enabled.
    LocalizationManager::SetCurrentLanguage("French");
    // The refused switch leaves the old language in place and only writes to the log.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_TRUE(log_.Contains("disabled"));
    LocalizationManager::SetLanguageEnabled("French", true);
    LocalizationManager::SetCurrentLanguage("French");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "French");
}

TEST_F(LocalizationManagerTest, SwitchingLanguageRaisesTheNotificationAndFlipsDirection) {
    EXPECT_FALSE(LocalizationManager::IsRight2Left());
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_EQ(raised(), 1);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
    EXPECT_EQ(LocalizationManager::CurrentLanguageIndex(), 1);
    EXPECT_TRUE(LocalizationManager::IsRight2Left());

    LocalizationManager::SetCurrentLanguage("Arabic");  // no change, nothing to redraw
    EXPECT_EQ(raised(), 1);
    // An unknown language is treated like a disabled one: no notification, no change, one log
    // message. The count therefore stays at 1 from the switch to Arabic.
    LocalizationManager::SetCurrentLanguage("Klingon");
    EXPECT_EQ(raised(), 1);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
    EXPECT_TRUE(log_.Contains("unknown language \"Klingon\""));

    LocalizationManager::SetCurrentLanguage("English");
    EXPECT_EQ(raised(), 2);
    EXPECT_FALSE(LocalizationManager::IsRight2Left());
    // LocalizeAll notifies even though the language is the same, unlike SetCurrentLanguage, which
    // stays silent when nothing changes.
    LocalizationManager::LocalizeAll();
    EXPECT_EQ(raised(), 3);
}

TEST_F(LocalizationManagerTest, TermsAndTheirData) {
    EXPECT_EQ(LocalizationManager::GetTermsList(), (std::vector<std::string>{"Play", "Lives", "Story", "Cured", "Tally", "EnglishOnly"}));
    const auto data = LocalizationManager::GetTermData("Play");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data->Translation(1), "العب");
    // Translations are indexed by language column, here 0 to 2. An index past the end gives a null
    // pointer, and GetTranslationByIndex turns the same situation into an empty optional.
    EXPECT_EQ(data->Translation(3), nullptr);
    EXPECT_FALSE(LocalizationManager::GetTermData("Nope").has_value());

    EXPECT_EQ(LocalizationManager::GetTranslationByIndex("Play", 1), "العب");
    EXPECT_FALSE(LocalizationManager::GetTranslationByIndex("Play", 7).has_value());
    EXPECT_EQ(LocalizationManager::GetTranslation("Play"), "Play");

    // Missing terms and empty cells are no translation, in any language.
    EXPECT_FALSE(LocalizationManager::GetTranslation("Nope").has_value());
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_FALSE(LocalizationManager::GetTranslation("EnglishOnly").has_value());
    EXPECT_FALSE(LocalizationManager::GetTranslation("Nope").has_value());
    // The last argument names a language to read instead of the current one, so the English text
    // comes back while Arabic stays selected.
    EXPECT_EQ(LocalizationManager::GetTranslation("EnglishOnly", true, 0, true, false, "English"), "Only English");
    // Play does have an Arabic text, so the empty result shows that an unknown override does not
    // fall back to the current language.
    EXPECT_FALSE(LocalizationManager::GetTranslation("Play", true, 0, true, false, "Elvish").has_value());
}

TEST_F(LocalizationManagerTest, TranslationOptionsInArabic) {
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_EQ(LocalizationManager::GetTranslation("Play", false), "العب");  // as stored, reading order
    EXPECT_EQ(LocalizationManager::GetTranslation("Play"), localization::RtlFixer::Fix("العب"));

    // Numbers: left alone by default, Arabic-Indic digits on request.
    const std::string kept = *LocalizationManager::GetTranslation("Lives");
    // The fourth argument keeps Western digits when true, which is the default. With false the 3
    // becomes U+0663, so the ASCII digit must be gone from the result.
    const std::string hindu = *LocalizationManager::GetTranslation("Lives", true, 0, false);
    EXPECT_NE(kept.find('3'), std::string::npos);
    EXPECT_EQ(hindu.find('3'), std::string::npos);
    EXPECT_NE(hindu.find("\u0663"), std::string::npos);

    // Wrapping happens before the fix, so each wrapped line is fixed on its own.
    const std::string story = *LocalizationManager::GetTranslationByIndex("Story", 1);
    const std::string wrapped = *LocalizationManager::GetTranslation("Story", true, 12);
    EXPECT_EQ(wrapped, RTLFixer::Fix(LocalizationManager::WrapLines(story, 12)));
    // The words have 4, 5, 5, 5, 4 and 3 letters. With a limit of 12 they pair up as 4+1+5 = 10,
    // 5+1+5 = 11 and 4+1+3 = 8, which makes three lines and two breaks.
    EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), '\n'), 2);
    EXPECT_EQ(LocalizationManager::ApplyRTLfix(story, 12), wrapped);
    // A wrapped line of only numbers reads right to left and takes the digits option like the
    // line above it.
    EXPECT_EQ(LocalizationManager::GetTranslation("Tally", true, 6, false), RTLFixer::Fix("النقاط") + "\n\u0662\u0660 \u0661\u0660");

    // Parameters are filled in only when asked, and before the fix.
    LocalizationManager::SetParameter("count", "7");
    EXPECT_EQ(LocalizationManager::GetTranslation("Cured", true, 0, true, true), RTLFixer::Fix("7 معالجة"));
    // The parameter is still set here, but the fifth argument defaults to false, so the
    // placeholder comes back untouched.
    EXPECT_EQ(LocalizationManager::GetTranslation("Cured", false), "{count} معالجة");
}

TEST_F(LocalizationManagerTest, EnglishIsNeitherFixedNorWrapped) {
    // The limit of 5 is far shorter than the text, yet no break appears: wrapping belongs to the
    // right-to-left handling and is skipped for English.
    EXPECT_EQ(LocalizationManager::GetTranslation("Story", true, 5), "One two three four five");
    LocalizationManager::SetParameter("count", "4");
    EXPECT_EQ(LocalizationManager::GetTranslation("Cured", true, 0, true, true), "4 cured");
    // Only a closed placeholder with a known name is replaced. An unknown name, empty braces and
    // an unclosed brace stay in the text as written.
    EXPECT_EQ(LocalizationManager::ApplyParameters("{count} of {total} {} {count"), "4 of {total} {} {count");
    LocalizationManager::ClearParameters();
    EXPECT_EQ(LocalizationManager::ApplyParameters("{count} cured"), "{count} cured");
}

TEST(LocalizationWrapLines, BreaksAtSpacesKeepingWordsWhole) {
    struct Case {
        const char* text;
        int max;
        const char* expected;
    };
    // The limit counts visible characters including spaces, and a line may fill it exactly: "one
    // two" is 7 long and fits a limit of 7. A limit of 0 turns wrapping off, and counting starts
    // again after a break that is already in the text.
    const Case cases[] = {
        {"one two three", 7, "one two\nthree"},
        {"one two three", 0, "one two three"},
        {"tiny", 10, "tiny"},
        {"a extraordinarily b", 5, "a\nextraordinarily\nb"},  // a long word is not cut
        {"one two\nthree four", 8, "one two\nthree\nfour"},   // breaks already there stay
        {"", 4, ""},
        // Diacritics take no room: three marked letters, a space and three letters fit seven.
        {"كَتَبَ كتب", 7, "كَتَبَ كتب"},
        // Style tags take no room, and the space inside one is no place to break.
        {"<color=#FF0000>one</color> two three", 7, "<color=#FF0000>one</color> two\nthree"},
        {"<color= red>one two</color>", 3, "<color= red>one\ntwo</color>"},
        {"<b>one two three</b>", 4, "<b>one\ntwo\nthree</b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalizationManager::WrapLines(c.text, c.max), c.expected) << c.text;
}

TEST_F(LocalizationManagerTest, DamagedTableIsReportedAndTheOldOneKept) {
    content_.Write("localization/bad.csv", "Key,English,Arabic\nPlay,Play,العب\nBroken,\"open quote,x\n");
    std::string error;
    EXPECT_FALSE(LocalizationManager::LoadTerms("localization/bad.csv", error));
    EXPECT_NE(error.find("localization/bad.csv:3"), std::string::npos) << error;
    EXPECT_EQ(raised(), 0);
    // The damaged file has no Lives row, so this text can only come from the table loaded in
    // SetUp. A failed load must not replace part of it.
    EXPECT_EQ(LocalizationManager::GetTranslation("Lives"), "You have 3 lives");

    EXPECT_FALSE(LocalizationManager::LoadTerms("localization/missing.csv", error));
    EXPECT_NE(error.find("missing.csv"), std::string::npos) << error;
    // Initialize has no error argument and reports the failure through the log instead. It returns
    // false even though the earlier terms are still loaded.
    EXPECT_FALSE(LocalizationManager::Initialize("localization/missing.csv"));
    EXPECT_TRUE(log_.Contains("missing.csv"));
    EXPECT_TRUE(LocalizationManager::HasTerms());
}

TEST_F(LocalizationManagerTest, ReloadKeepsTheCurrentLanguageAndRedraws) {
    LocalizationManager::SetCurrentLanguage("Arabic");
    raised() = 0;
    content_.Write("localization/other.csv", "Key,English,Arabic\nPlay,Start,ابدأ\n");
    std::string error;
    ASSERT_TRUE(LocalizationManager::LoadTerms("localization/other.csv", error)) << error;
    // Loading a table notifies by itself, so labels pick up the new texts without a language
    // switch.
    EXPECT_EQ(raised(), 1);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
    EXPECT_EQ(LocalizationManager::GetTranslation("Play", false), "ابدأ");
    // The new table replaces the old one as a whole; terms it does not list are gone, not merged
    // in.
    EXPECT_FALSE(LocalizationManager::HasTerm("Lives"));
}

TEST(LocalizationRtlFixerFacade, SwitchesReachTheFixer) {
    EXPECT_EQ(RTLFixer::Fix("عام 2026", true, true), localization::RtlFixer::Fix("عام 2026", true, true));
    EXPECT_EQ(RTLFixer::Fix("Hello 12"), "Hello 12");
    // The second argument decides whether the vowel marks are kept, so a marked word must come out
    // differently for each value.
    EXPECT_NE(RTLFixer::Fix("كَتَبَ", true), RTLFixer::Fix("كَتَبَ", false));
}

// The game's own table: every term the screens and quests ask for, in both languages.
TEST(LocalizationContentTerms, GameTableLoadsWithEveryTermInBothLanguages) {
    const std::filesystem::path previousRoot = engine::Assets::ContentRoot();
    engine::Assets::SetContentRoot(IB_SOURCE_CONTENT_DIR);
    LocalizationManager::Reset();
    std::string error;
    const bool loaded = LocalizationManager::LoadTerms(localization::DEFAULT_TERMS_PATH, error);
    // The content root is put back before the assertion, because a failing ASSERT_TRUE leaves the
    // test at once and later tests would then read from the wrong directory.
    engine::Assets::SetContentRoot(previousRoot);
    ASSERT_TRUE(loaded) << error;

    // Fixing the order here is what lets the loop below use index 0 for English and 1 for Arabic.
    EXPECT_EQ(LocalizationManager::GetAllLanguages(), (std::vector<std::string>{"English", "Arabic"}));
    const char* const needed[] = {"TapToStart", "PressToStart", "HqQuest1", "HqQuest2", "HubQuest", "NewGame", "Continue", "Levels",
                                  "Options", "Credits", "Quit", "Back", "Resume", "Restart", "MainMenu", "NextLevel", "Loading",
                                  "YouWin", "YouLose", "Music", "SoundEffects", "Ambient", "CameraSensitivity", "InvertX", "InvertY",
                                  "Language", "English", "Arabic", "Quality", "Subtitles", "HowToPlay", "RobotsCured"};
    for (const char* term : needed) {
        EXPECT_TRUE(LocalizationManager::GetTranslationByIndex(term, 0).has_value()) << term;
        const auto arabic = LocalizationManager::GetTranslationByIndex(term, 1);
        ASSERT_TRUE(arabic.has_value()) << term;
        // Real Arabic, not an English copy: the text starts in the Arabic block.
        const auto lead = static_cast<unsigned char>((*arabic)[0]);
        // U+0600 to U+06FF encode in UTF-8 with lead bytes 0xD8 to 0xDB. Alef, U+0627, starts with
        // 0xD8 and passes, while a Latin "P" is 0x50 and fails.
        EXPECT_TRUE(lead >= 0xD8 && lead <= 0xDB) << term << ": " << *arabic;
    }
    LocalizationManager::Reset();
}

}  // namespace
