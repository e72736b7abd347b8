/*
 * Checks how LocalizeHandler presents the localization package to the game: a choice of two
 * languages, a cache of every term in both, single lookups and an index for the current language.
 * The fixture has already loaded a term table before a handler is made. Tests that need other
 * languages or terms rewrite the CSV and load it again, and the handler has to keep up with that
 * and with language switches.
 */
#include "game/localization/LocalizeHandler.h"

#include "LocalizationFixture.h"
#include "packages/richtext/FontAsset.h"

namespace {

using loctest::LocalizationManager;
using loctest::RTLFixer;
using game::GameLanguages;
using game::LocalizeHandler;

class LocalizeHandlerTest : public loctest::LocalizationTest {};

TEST_F(LocalizeHandlerTest, PackageLanguagesMapOntoTheGamesTwo) {
    // A third language is needed to see what happens to a name that is neither of the two: French
    // comes out as Arabic. The closing English row checks that the mapping also goes back.
    content_.Write("localization/terms.csv", "Key,English,Arabic,French\nPlay,Play,العب,Jouer\n");
    std::string error;
    ASSERT_TRUE(LocalizationManager::LoadTerms("localization/terms.csv", error)) << error;
    LocalizeHandler* handler = MakeHandler();
    const std::pair<const char*, GameLanguages> cases[] = {
        {"English", GameLanguages::English}, {"Arabic", GameLanguages::Arabic}, {"French", GameLanguages::Arabic}, {"English", GameLanguages::English}};
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        LocalizationManager::SetCurrentLanguage(name);
        EXPECT_EQ(handler->CurrentLanguage(), expected);
    }
}

TEST_F(LocalizeHandlerTest, WakesKeptAcrossLoadsWithBothLanguagesCached) {
    Arabic();  // the cache holds both languages whichever is current
    LocalizeHandler* handler = MakeHandler();
    EXPECT_TRUE(handler->Object().IsKeptAcrossLoads());
    EXPECT_EQ(LocalizeHandler::Instance(), handler);
    ASSERT_NE(handler->ArabicFont(), nullptr);
    EXPECT_EQ(handler->ArabicFont()->Family(), "Noto Naskh Arabic");
    EXPECT_EQ(handler->EnglishFont()->Family(), "DejaVu Sans");

    const auto& cache = LocalizeHandler::CachedTerms();
    // The terms are expected in the order of the table's rows, not sorted.
    EXPECT_EQ(handler->Terms(), (std::vector<std::string>{"Play", "Cured", "Of", "Bold", "EnglishOnly"}));
    ASSERT_EQ(cache.size(), 5u);
    EXPECT_EQ(cache.at("Play").term, "Play");
    EXPECT_EQ(cache.at("Play").englishTranslation, "Play");
    // The cache holds the Arabic text after the right-to-left fix, not the raw cell. An empty
    // cell, as for EnglishOnly, stays an empty string and does not fall back to English.
    EXPECT_EQ(cache.at("Play").arabicTranslation, LocalizationManager::ApplyRTLfix("العب"));
    EXPECT_EQ(cache.at("EnglishOnly").arabicTranslation, "");

    English();
    EXPECT_EQ(handler->GetCachedTranslation("Cured"), "Robots cured");
    Arabic();  // the lookup refreshes the language itself
    EXPECT_EQ(handler->GetCachedTranslation("Cured"), Shown("Cured"));
    EXPECT_EQ(handler->GetCachedTranslation("NoSuchTerm"), "");

    // A table reloaded with fewer terms: the rebuild drops them and the lookup says so.
    content_.Write("localization/terms.csv", "Key,English,Arabic\nPlay,Play,العب\n");
    std::string error;
    ASSERT_TRUE(LocalizationManager::LoadTerms("localization/terms.csv", error)) << error;
    // The test makes no explicit rebuild call after the reload. By the time this lookup returns,
    // the cache has gone from five terms to one.
    EXPECT_EQ(handler->GetCachedTranslation("Cured"), "");
    EXPECT_EQ(LocalizeHandler::CachedTerms().size(), 1u);
}

TEST_F(LocalizeHandlerTest, SingleTranslationsFollowTheLanguageAtTheCall) {
    LocalizeHandler* handler = MakeHandler();
    EXPECT_EQ(handler->GetTermTranslation("Play", true), "Play");
    // A missing term gives no value here, while GetCachedTranslation answers with an empty string.
    // Callers have to check for the one they use.
    EXPECT_EQ(handler->GetTermTranslation("NoSuchTerm"), std::nullopt);
    // Nothing has read CurrentLanguage since the switch; the fix is still for Arabic.
    Arabic();
    EXPECT_EQ(handler->GetTermTranslation("Play", true), Shown("Play"));
    // The flag picks between the text fixed for display and the raw cell.
    EXPECT_EQ(handler->GetTermTranslation("Play", false), "العب");
    EXPECT_EQ(handler->GetTermTranslation("EnglishOnly", true), std::nullopt);

    // Without a handler (a scene on its own) the package answers the same.
    engine::Destroy(&handler->Object());
    // The frame completes the destruction. Only then is the instance expected to be null.
    Frames(1);
    EXPECT_EQ(LocalizeHandler::Instance(), nullptr);
    EXPECT_EQ(LocalizeHandler::TermTranslation("Play", true), Shown("Play"));
    LocalizeHandler* second = MakeHandler();
    EXPECT_EQ(LocalizeHandler::Instance(), second);  // found again after the old one went
}

TEST_F(LocalizeHandlerTest, LanguageIndexCountsEnabledLanguagesOnly) {
    // The square brackets mark French as a disabled language. It sits between the other two, so
    // Arabic is third in the table but gets index 1, not 2.
    content_.Write("localization/terms.csv", "Key,English,[French],Arabic\nPlay,Play,Jouer,العب\n");
    std::string error;
    ASSERT_TRUE(LocalizationManager::LoadTerms("localization/terms.csv", error)) << error;
    LocalizeHandler* handler = MakeHandler();
    EXPECT_EQ(handler->GetCurrentLanguageIndex(), 0);
    Arabic();
    EXPECT_EQ(handler->GetCurrentLanguageIndex(), 1);
    LocalizationManager::SetLanguageEnabled("Arabic", false);  // current but no longer offered
    // Zero is also the index of English, so the result alone does not tell "English" from "current
    // language not offered".
    EXPECT_EQ(handler->GetCurrentLanguageIndex(), 0);
}

}  // namespace
