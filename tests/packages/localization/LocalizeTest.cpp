/*
 * Tests the component that keeps a text component on the same object in step with the current
 * language. Setting a term or switching the language makes it look up the translation and write it
 * into whichever text type it finds: plain, rich or 3D. For the two styled types it also sets
 * their right-to-left flag, so that flag and text always have to agree. The fixture supplies a
 * small term table and a helper that builds a labelled object, and the last test builds the same
 * pair from scene JSON.
 */
#include "packages/localization/Localize.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/EngineTypes.h"
#include "engine/content/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/localization/LocalizationTypes.h"
#include "packages/richtext/RichText.h"
#include "packages/richtext/RichTextTypes.h"
#include "packages/richtext/TextMesh3D.h"
#include "support/EngineFixture.h"

namespace {

using localization::LocalizationManager;
using localization::Localize;
using localization::RTLFixer;

class LocalizeTest : public testsupport::EngineTest {
protected:
    // The base fixture is set up first, then the component types are registered; LoadsFromContent
    // needs them to find "Text" and "Localize" by name. The table must be written before
    // Initialize, which reads it from its default path.
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterEngineTypes();
        localization::RegisterLocalizationTypes();
        richtext::RegisterRichTextTypes();
        content_.Write("localization/terms.csv", "Key,English,Arabic\nPlay,Play,العب\nScore,Score 10,النقاط 10\nEnglishOnly,Only here,\nTagged,<b>Play</b> now,<b>العب</b> الآن\n");
        ASSERT_TRUE(LocalizationManager::Initialize());
    }

    // Builds an object with a text component and a Localize beside it. The text is added first so
    // that SetTerm already has something to write to, and "placeholder" lets a test tell an
    // untouched text from a localized one.
    template <class TextType>
    std::pair<TextType*, Localize*> Label(const std::string& term) {
        engine::SceneObject* o = engine::SceneObject::Create("Label");
        auto* text = o->AddComponent<TextType>();
        text->text = "placeholder";
        auto* localize = o->AddComponent<Localize>();
        localize->SetTerm(term);
        return {text, localize};
    }

    testsupport::TempContent content_;
};

TEST_F(LocalizeTest, FollowsTheLanguage) {
    auto [text, localize] = Label<engine::Text>("Play");
    int localized = 0;
    static const int key = 0;
    localize->onLocalize.AddListener(engine::Callback<>::Keyed(&key, [&] { ++localized; }));

    EXPECT_EQ(text->text, "Play");
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_EQ(text->text, RTLFixer::Fix("العب"));
    // The listener was added after SetTerm had already localized once, so only the language switch
    // is counted.
    EXPECT_EQ(localized, 1);

    localize->fixForRTL = false;
    localize->SetTerm("Score");
    // With the fix off the translation is written as stored, in reading order and with its digits
    // unchanged.
    EXPECT_EQ(text->text, "النقاط 10");
    localize->fixForRTL = true;
    localize->ignoreNumbersInRTL = false;
    // Setting the flags does not rewrite the text here; they take effect at the next localization.
    // ignoreNumbersInRTL is the opposite of the fixer's digits argument, so false here matches
    // true in the expected call.
    localize->OnLocalize();
    EXPECT_EQ(text->text, RTLFixer::Fix("النقاط 10", true, true));

    // Switched off it stops listening, and catches up when switched on again.
    localize->SetEnabled(false);
    LocalizationManager::SetCurrentLanguage("English");
    // The language is English by now, but the disabled component still shows the Arabic text.
    EXPECT_EQ(text->text, RTLFixer::Fix("النقاط 10", true, true));
    localize->SetEnabled(true);
    EXPECT_EQ(text->text, "Score 10");
}

TEST_F(LocalizeTest, MissingTranslationLeavesTheTextAlone) {
    auto [text, localize] = Label<engine::Text>("NoSuchTerm");
    EXPECT_EQ(text->text, "placeholder");
    // False tells the caller that nothing was written, here because the term is not in the table.
    EXPECT_FALSE(localize->OnLocalize());

    localize->SetTerm("EnglishOnly");
    EXPECT_EQ(text->text, "Only here");
    LocalizationManager::SetCurrentLanguage("Arabic");
    // The Arabic cell is empty, so the previous English text stays instead of being blanked.
    EXPECT_EQ(text->text, "Only here");

    engine::SceneObject* bare = engine::SceneObject::Create("Bare");
    EXPECT_FALSE(bare->AddComponent<Localize>()->OnLocalize());  // no term yet: quietly nothing
    // Play is a valid term, so the message can only be about the missing text component.
    bare->GetComponent<Localize>()->SetTerm("Play");
    EXPECT_TRUE(log_.Contains("no Text, RichText or TextMesh3D"));
}

// A label's rich text and a sign's 3D text take the same markup and the same direction flag.
template <class Styled>
class LocalizeStyledTest : public LocalizeTest {};
using StyledTexts = ::testing::Types<richtext::RichText, richtext::TextMesh3D>;
TYPED_TEST_SUITE(LocalizeStyledTest, StyledTexts);

// Runs once for each styled text type. The fixture is a template here, so its Label helper has to
// be called through this->template.
TYPED_TEST(LocalizeStyledTest, RightToLeftShowsTheFixedOrder) {
    // Whatever the flag was when the text arrived, the component shows the fixer's display order:
    // the localize component sets the flag with the text.
    for (const bool flagBefore : {false, true}) {
        SCOPED_TRACE(flagBefore);
        LocalizationManager::SetCurrentLanguage("English");
        auto [styled, localize] = this->template Label<TypeParam>("Play");
        styled->isRightToLeftText = flagBefore;
        LocalizationManager::SetCurrentLanguage("Arabic");
        // The switch to Arabic sets the flag to true even when it started as false; going back to
        // English below clears it again.
        EXPECT_TRUE(styled->isRightToLeftText);
        EXPECT_EQ(styled->Parsed().plainText, RTLFixer::Fix("العب"));
        // Flipping the flag alone makes it disagree with the stored text. OnLocalize writes both
        // again, so the parsed text returns to display order.
        styled->isRightToLeftText = !styled->isRightToLeftText;  // someone else flips it: the next localization mends it
        localize->OnLocalize();
        EXPECT_EQ(styled->Parsed().plainText, RTLFixer::Fix("العب"));
        LocalizationManager::SetCurrentLanguage("English");
        EXPECT_FALSE(styled->isRightToLeftText);
        EXPECT_EQ(styled->Parsed().plainText, "Play");
    }

    // With the fix off the flag is the designer's, and the text goes over as stored.
    auto [styled, localize] = this->template Label<TypeParam>("Play");
    // The loop left the language at English, so the switch below is a real change and does trigger
    // a localization.
    localize->fixForRTL = false;
    styled->isRightToLeftText = true;
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_TRUE(styled->isRightToLeftText);
    EXPECT_EQ(styled->text, "العب");
}

// The stored text has the bold word first, but in display order it ends up last. Reversing the
// characters blindly would put the closing tag before the opening one, so the test checks the
// parsed runs and not the raw markup.
TEST_F(LocalizeTest, TagsOfARightToLeftTranslationStayAroundTheirWord) {
    auto [rich, localize] = Label<richtext::RichText>("Tagged");
    LocalizationManager::SetCurrentLanguage("Arabic");
    // In display order "now" comes first (leftmost) and the bold "play" last, whichever way the
    // component's own flag is set.
    const std::string now = RTLFixer::Fix("الآن");
    const std::string play = RTLFixer::Fix("العب");
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "component mirrors" : "component draws as given");
        rich->isRightToLeftText = flag;
        localize->OnLocalize();
        const richtext::ParsedText& parsed = rich->Parsed();
        // Stops the test on a wrong count, since the checks below index both runs.
        ASSERT_EQ(parsed.runs.size(), 2u) << rich->text;
        EXPECT_EQ(parsed.runs[0].text, now + " ");
        EXPECT_FALSE(parsed.runs[0].bold);
        EXPECT_EQ(parsed.runs[1].text, play);
        EXPECT_TRUE(parsed.runs[1].bold);
        // A tag left unpaired by the reordering would show up here, even if the letters came out
        // right.
        EXPECT_TRUE(parsed.warnings.empty());
    }
}

TEST_F(LocalizeTest, LoadsFromContent) {
    engine::SceneDocument doc;
    std::string error;
    // The JSON sets each option by its field name. Because fixForRTL is false, the digits option
    // has no effect and the Arabic text below keeps its plain "10".
    ASSERT_TRUE(engine::PrepareSceneText(R"({"objects": [{"name": "Prompt", "components": [
        {"type": "Text", "text": "?"},
        {"type": "Localize", "term": "Score", "fixForRTL": false, "ignoreNumbersInRTL": false, "maxCharactersInRTL": 20}]}]})",
                                         "scenes/Title.json", doc, error))
        << error;
    engine::InstantiateScene(doc);
    auto* prompt = engine::World::Get().FindByPath("Prompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetComponent<Localize>()->maxCharactersInRTL, 20);
    // No code calls SetTerm here: instantiating the scene is enough to replace the "?" with the
    // translation.
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "Score 10");
    LocalizationManager::SetCurrentLanguage("Arabic");
    // The loaded component also follows a later language switch, just like one added in code.
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "النقاط 10");
}

}  // namespace
