/*
 * Checks the components that fit a text to the current language: font, direction and alignment,
 * remembered sizes, and their interplay with the components that write the translation. A test
 * builds its objects, runs a frame so that they can subscribe, then switches the language and
 * reads the text straight away, because listeners react within the switch. The handler made in
 * SetUp supplies the two fonts, so it has to exist before the first switcher runs.
 */
#include "LocalizationFixture.h"
#include "engine/ui/Text.h"
#include "game/localization/CustomLocalizer.h"
#include "game/localization/FontLocalizationHandler.h"
#include "game/localization/LocalizeFontSwitcher.h"
#include "packages/localization/Localize.h"
#include "packages/richtext/FontAsset.h"
#include "packages/richtext/RichText.h"

namespace {

using loctest::LocalizationManager;
using loctest::RTLFixer;
using game::FontLocalizationHandler;
using game::LocalizeFontSwitcher;
using richtext::RichText;
using richtext::TextAlignment;

class LocalizedFontsTest : public loctest::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // The base SetUp comes first because it registers the types and writes the font files this
        // template refers to.
        handler_ = MakeHandler();
    }
    static const std::string& FontFamily(const RichText& text) {
        // The function returns a reference, so the fallback has to outlive the call. It also lets
        // a text without a font fail a comparison instead of crashing the test.
        static const std::string none = "(none)";
        return text.font ? text.font->Family() : none;
    }
    game::LocalizeHandler* handler_ = nullptr;
};

TEST_F(LocalizedFontsTest, SwitcherGivesFontDirectionAndAlignmentOfTheLanguage) {
    // Three texts cover the switcher's choices: one with default settings, one that keeps its own
    // direction flag and is centred in both languages, and one plain Text. The second starts with
    // the flag set, so a switcher that cleared it in English would be caught.
    LoadScene(R"({"objects": [{"name": "UI", "children": [
        {"name": "Title", "components": [{"type": "RichText"}, {"type": "LocalizeFontSwitcher"}]},
        {"name": "Centred", "components": [{"type": "RichText", "isRightToLeftText": true},
            {"type": "LocalizeFontSwitcher", "_applyTmpRtl": false, "_rtlAlignment": "Center", "_ltrAlignment": "Center"}]},
        {"name": "Plain", "components": [{"type": "Text", "font": "Mono", "alignment": "MiddleCenter"}, {"type": "LocalizeFontSwitcher"}]}]}]})");
    // The switchers subscribe at their first frame. Without it they would miss the switches below.
    Frames(1);
    RichText& title = *Find("UI/Title")->GetComponent<RichText>();
    RichText& centred = *Find("UI/Centred")->GetComponent<RichText>();
    engine::Text& plain = *Find("UI/Plain")->GetComponent<engine::Text>();
    EXPECT_FALSE(Find("UI/Plain")->GetComponent<LocalizeFontSwitcher>()->IsTextProField());

    struct Step {
        bool arabic;
        const char* family;
        bool titleRtl;
        TextAlignment titleAlignment;
    };
    // The return to English shows that font, flag and alignment are all undone and not just set
    // once for Arabic.
    const Step steps[] = {{false, "DejaVu Sans", false, TextAlignment::BaselineLeft},
                          {true, "Noto Naskh Arabic", true, TextAlignment::BaselineRight},
                          {false, "DejaVu Sans", false, TextAlignment::BaselineLeft}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arabic ? "Arabic" : "English");
        s.arabic ? Arabic() : English();
        EXPECT_EQ(FontFamily(title), s.family);
        EXPECT_EQ(title.isRightToLeftText, s.titleRtl);
        EXPECT_EQ(title.alignment, s.titleAlignment);
        EXPECT_EQ(FontFamily(centred), s.family);
        EXPECT_TRUE(centred.isRightToLeftText);  // its switcher leaves the flag alone
        EXPECT_EQ(centred.alignment, TextAlignment::Center);
        EXPECT_EQ(plain.font, "Mono");  // a plain text is never touched
        EXPECT_EQ(plain.alignment, engine::TextAnchor::MiddleCenter);
    }
}

TEST_F(LocalizedFontsTest, SizeKeeperPutsRecordedSizesBack) {
    LoadScene(R"({"objects": [{"name": "UI", "components": [{"type": "FontLocalizationHandler"}], "children": [
        {"name": "A", "components": [{"type": "Text", "fontSize": 20}]},
        {"name": "B", "components": [{"type": "Text", "fontSize": 21}]},
        {"name": "C", "components": [{"type": "Text", "fontSize": 22}]},
        {"name": "D", "components": [{"type": "Text", "fontSize": 23}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RichText", "fontSize": 30}]},
        {"name": "E", "components": [{"type": "RichText", "fontSize": 31}]},
        {"name": "F", "components": [{"type": "RichText", "fontSize": 32}]},
        {"name": "G", "components": [{"type": "RichText", "fontSize": 33}]}]}]})");
    auto* keeper = Find("UI")->GetComponent<FontLocalizationHandler>();
    // No frame has run since the scene was loaded, so the sizes are already recorded when the
    // objects wake.
    EXPECT_EQ(keeper->TextSizes(), (std::vector<int>{20, 21, 22, 23}));
    EXPECT_EQ(keeper->TextProSizes(), (std::vector<float>{30, 31, 32, 33}));  // inactive texts too

    // Sizes changed at run time come back at the next switch; two destroyed neighbours in each
    // list leave in one pass and every text left is still set.
    for (const char* path : {"UI/A", "UI/B", "UI/C", "UI/D"}) Find(path)->GetComponent<engine::Text>()->fontSize = 99;
    for (const char* path : {"UI/Hidden", "UI/E", "UI/F", "UI/G"}) Find(path)->GetComponent<RichText>()->fontSize = 99;
    // Neighbours are destroyed on purpose. With A, B, C, D, a loop that erased B at index 1 and
    // then moved on to index 2 would land on D, because C has slid into B's place, and C would
    // stay in the list.
    for (const char* path : {"UI/B", "UI/C", "UI/E", "UI/F"}) engine::Destroy(Find(path));
    Frames(1);
    // The switch does both jobs: it drops the entries of destroyed texts and puts the recorded
    // sizes on the rest, so 99 becomes 20 again for A.
    Arabic();
    EXPECT_EQ(keeper->TextSizes(), (std::vector<int>{20, 23}));
    EXPECT_EQ(keeper->TextProSizes(), (std::vector<float>{30, 33}));
    EXPECT_EQ(Find("UI/A")->GetComponent<engine::Text>()->fontSize, 20);
    EXPECT_EQ(Find("UI/D")->GetComponent<engine::Text>()->fontSize, 23);
    EXPECT_EQ(Find("UI/Hidden")->GetComponent<RichText>()->fontSize, 30);
    EXPECT_EQ(Find("UI/G")->GetComponent<RichText>()->fontSize, 33);
    // A second change checks that the record is not replaced by the size found at a switch: 50
    // goes back to 33, the size from the scene.
    Find("UI/G")->GetComponent<RichText>()->fontSize = 50;
    English();
    EXPECT_EQ(Find("UI/G")->GetComponent<RichText>()->fontSize, 33);
}

TEST_F(LocalizedFontsTest, TextsMadeLaterRegisterOnce) {
    LoadScene(R"({"objects": [{"name": "UI", "components": [{"type": "FontLocalizationHandler"}]}]})");
    auto* keeper = Find("UI")->GetComponent<FontLocalizationHandler>();
    // A dynamic switcher registers its text with the keeper at its root.
    engine::SceneObject* line = engine::SceneObject::Create("Line", Find("UI"));
    auto* rich = line->AddComponent<RichText>();
    // The size is set before the switcher is added, since the keeper records the size the text has
    // when it is registered.
    rich->fontSize = 40;
    line->AddComponent<game::LocalizeFontSwitcherDynamic>();
    Frames(1);
    EXPECT_EQ(keeper->TextProSizes(), (std::vector<float>{40}));
    EXPECT_EQ(FontFamily(*rich), "DejaVu Sans");
    // The switcher has already registered this text during the frame, so a second call must not
    // add another entry.
    keeper->RegisterText(rich);
    EXPECT_EQ(keeper->ProTextCount(), 1u);

    auto* label = engine::SceneObject::Create("Label", Find("UI"))->AddComponent<engine::Text>();
    label->fontSize = 18;
    keeper->RegisterText(label);
    keeper->RegisterText(label);
    EXPECT_EQ(keeper->TextSizes(), (std::vector<int>{18}));
    // The label was registered twice. One removal empties the list only because the second
    // registration was ignored.
    keeper->UnRegisterText(label);
    keeper->UnRegisterText(label);  // not registered any more: nothing happens
    EXPECT_EQ(keeper->TextCount(), 0u);
    // Once unregistered, the text keeps whatever size it is given: 60 stays through the switch
    // instead of returning to 18.
    label->fontSize = 60;
    Arabic();
    EXPECT_EQ(label->fontSize, 60);

    // No keeper at the root: the switcher still switches, and says the size is not kept.
    engine::SceneObject* loose = engine::SceneObject::Create("Loose");
    RichText* looseText = loose->AddComponent<RichText>();
    loose->AddComponent<game::LocalizeFontSwitcherDynamic>();
    Frames(1);
    EXPECT_EQ(FontFamily(*looseText), "Noto Naskh Arabic");
    EXPECT_TRUE(log_.Contains("no FontLocalizationHandler on the root \"Loose\""));
}

// A rich text with a localize component (or a custom localizer) and a font switcher: both follow
// the language, and the text must read right whichever of the two hears each switch first.
TEST_F(LocalizedFontsTest, ArabicTextIsMirroredOnceWhateverTheOrder) {
    struct Case {
        const char* name;
        bool customLocalizer;
        bool switcherFirst;
    };
    // The four rows pair both ways of writing the text with both subscription orders.
    const Case cases[] = {
        {"localize, then switcher", false, false},
        {"switcher, then localize", false, true},
        {"custom localizer, then switcher", true, false},
        {"switcher, then custom localizer", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arabic();  // as at a start in Arabic
        engine::SceneObject* label = engine::SceneObject::Create("Label");
        RichText* rich = label->AddComponent<RichText>();
        const auto addText = [&] {
            if (c.customLocalizer) {
                auto* localizer = label->AddComponent<game::CustomLocalizer>();
                localizer->SetIgnoreColor(true);
                // The last argument turns off the blank after the word, so that the parsed text
                // can be compared with the bare translation.
                localizer->SetInputs({game::LocalizedInput(game::LocalizedInputType::Word, engine::Color::White(), true, false, "Cured", false)});
            } else {
                label->AddComponent<localization::Localize>()->SetTerm("Cured");
            }
        };
        // Listeners hear the notification in the order they subscribed: the switcher subscribes
        // at its first frame, the localize component when enabled, the custom localizer at its
        // first frame.
        if (c.switcherFirst) {
            label->AddComponent<LocalizeFontSwitcher>();
            // The extra frame makes the switcher subscribe before the writing component exists,
            // which fixes the order for this case.
            Frames(1);
            addText();
        } else {
            addText();
            // The custom localizer needs a frame of its own to be first. The localize component
            // subscribes as soon as it is enabled, so it is already ahead of the switcher.
            if (c.customLocalizer) Frames(1);
            label->AddComponent<LocalizeFontSwitcher>();
        }
        Frames(1);
        // This is the display order, taken from the package. One reversal too many or too few in
        // the text would give the letters backwards and fail the comparison.
        const std::string arabic = Shown("Cured");
        // The first round checks the state the components set up at creation, the second the state
        // after a trip to English and back.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_TRUE(rich->isRightToLeftText);
            EXPECT_EQ(rich->Parsed().plainText, arabic);
            EXPECT_EQ(FontFamily(*rich), "Noto Naskh Arabic");
            English();
            EXPECT_FALSE(rich->isRightToLeftText);
            EXPECT_EQ(rich->Parsed().plainText, "Robots cured");
            Arabic();
        }
        // The label goes before the next case, so that its listeners take no part in the switches
        // there.
        engine::Destroy(label);
        Frames(1);
    }
}

TEST_F(LocalizedFontsTest, MirroredTranslationsKeepTheirTags) {
    engine::SceneObject* label = engine::SceneObject::Create("Label");
    RichText* rich = label->AddComponent<RichText>();
    label->AddComponent<localization::Localize>()->SetTerm("Bold");
    label->AddComponent<LocalizeFontSwitcher>();
    Frames(1);
    // The Arabic cell holds the same tagged digits as the English one. Mirroring the whole string
    // would also turn the tags around, so the parser must still find one bold run reading "12",
    // not "21", and have nothing to warn about.
    Arabic();
    ASSERT_EQ(rich->Parsed().runs.size(), 1u);
    EXPECT_EQ(rich->Parsed().runs[0].text, "12");
    EXPECT_TRUE(rich->Parsed().runs[0].bold);
    EXPECT_TRUE(rich->Parsed().warnings.empty());
}

}  // namespace
