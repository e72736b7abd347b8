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
#include "support/EngineFixture.h"

namespace {

using localization::LocalizationManager;
using localization::Localize;
using localization::RTLFixer;

class LocalizeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterEngineTypes();
        localization::RegisterLocalizationTypes();
        richtext::RegisterRichTextTypes();
        content_.Write("localization/terms.csv", "Key,English,Arabic\nPlay,Play,العب\nScore,Score 10,النقاط 10\nEnglishOnly,Only here,\n");
        ASSERT_TRUE(LocalizationManager::Initialize());
    }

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
    EXPECT_EQ(localized, 1);

    localize->fixForRTL = false;
    localize->SetTerm("Score");
    EXPECT_EQ(text->text, "النقاط 10");
    localize->fixForRTL = true;
    localize->ignoreNumbersInRTL = false;
    localize->OnLocalize();
    EXPECT_EQ(text->text, RTLFixer::Fix("النقاط 10", true, true));

    // Switched off it stops listening, and catches up when switched on again.
    localize->SetEnabled(false);
    LocalizationManager::SetCurrentLanguage("English");
    EXPECT_EQ(text->text, RTLFixer::Fix("النقاط 10", true, true));
    localize->SetEnabled(true);
    EXPECT_EQ(text->text, "Score 10");
}

TEST_F(LocalizeTest, MissingTranslationLeavesTheTextAlone) {
    auto [text, localize] = Label<engine::Text>("NoSuchTerm");
    EXPECT_EQ(text->text, "placeholder");
    EXPECT_FALSE(localize->OnLocalize());

    localize->SetTerm("EnglishOnly");
    EXPECT_EQ(text->text, "Only here");
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_EQ(text->text, "Only here");

    engine::SceneObject* bare = engine::SceneObject::Create("Bare");
    EXPECT_FALSE(bare->AddComponent<Localize>()->OnLocalize());  // no term yet: quietly nothing
    bare->GetComponent<Localize>()->SetTerm("Play");
    EXPECT_TRUE(log_.Contains("no Text or RichText"));
}

TEST_F(LocalizeTest, RightToLeftRichTextShowsTheFixedOrder) {
    auto [rich, localize] = Label<richtext::RichText>("Play");
    rich->isRightToLeftText = true;
    LocalizationManager::SetCurrentLanguage("Arabic");
    // The component mirrors what it is given, so what it shows is the fixer's display order.
    EXPECT_EQ(rich->Parsed().plainText, RTLFixer::Fix("العب"));

    rich->isRightToLeftText = false;
    localize->OnLocalize();
    EXPECT_EQ(rich->text, RTLFixer::Fix("العب"));
    EXPECT_EQ(rich->Parsed().plainText, RTLFixer::Fix("العب"));
}

TEST_F(LocalizeTest, LoadsFromContent) {
    engine::SceneDocument doc;
    std::string error;
    ASSERT_TRUE(engine::PrepareSceneText(R"({"objects": [{"name": "Prompt", "components": [
        {"type": "Text", "text": "?"},
        {"type": "Localize", "term": "Score", "fixForRTL": false, "ignoreNumbersInRTL": false, "maxCharactersInRTL": 20}]}]})",
                                         "scenes/Title.json", doc, error))
        << error;
    engine::InstantiateScene(doc);
    auto* prompt = engine::World::Get().FindByPath("Prompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetComponent<Localize>()->maxCharactersInRTL, 20);
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "Score 10");
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "النقاط 10");
}

}  // namespace
