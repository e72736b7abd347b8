#include "game/localization/CustomLocalizer.h"

#include "LocalizationFixture.h"
#include "engine/ui/Text.h"
#include "packages/richtext/RichText.h"

namespace {

using loctest::LocalizationManager;
using loctest::RTLFixer;
using engine::Color;
using game::CustomLocalizer;
using game::LocalizedInput;
using game::LocalizedInputType;

class CustomLocalizerTest : public loctest::LocalizationTest {
protected:
    // A localizer on a fresh object with a plain or a rich text, given its pieces before its first frame.
    template <class TextType>
    CustomLocalizer* Make(std::vector<LocalizedInput> pieces, bool ignoreColor) {
        engine::SceneObject* o = engine::SceneObject::Create("Line");
        o->AddComponent<TextType>();
        auto* localizer = o->AddComponent<CustomLocalizer>();
        localizer->SetIgnoreColor(ignoreColor);
        localizer->SetInputs(std::move(pieces));
        return localizer;
    }
    static std::vector<LocalizedInput> Letters() {
        return {LocalizedInput(LocalizedInputType::Character, Color::White(), "A"), LocalizedInput(LocalizedInputType::Character, Color::White(), "B"),
                LocalizedInput(LocalizedInputType::Character, Color::White(), "C")};
    }
    // The quest line: "Robots cured" in orange, then the count in white.
    static std::vector<LocalizedInput> CountLine() {
        return {LocalizedInput(LocalizedInputType::Word, Color(1, 0.5f, 0, 1), true, false, "Cured"),
                LocalizedInput(LocalizedInputType::Number, Color::White(), true, false, "3")};
    }
    static engine::Text& PlainText(CustomLocalizer* l) { return *l->Object().GetComponent<engine::Text>(); }
    static richtext::RichText& Rich(CustomLocalizer* l) { return *l->Object().GetComponent<richtext::RichText>(); }
};

TEST_F(CustomLocalizerTest, PlainTextPutsPiecesInReadingOrder) {
    CustomLocalizer* localizer = Make<engine::Text>(Letters(), true);
    EXPECT_EQ(PlainText(localizer).text, "");
    Frames(1);
    EXPECT_FALSE(localizer->IsTextPro());
    EXPECT_EQ(PlainText(localizer).text, "A B C ");

    // Each piece passed through the fixer, last first, with its blank in front.
    Arabic();
    EXPECT_EQ(PlainText(localizer).text, " " + RTLFixer::Fix("C", false, true) + " " + RTLFixer::Fix("B", false, true) + " " + RTLFixer::Fix("A", false, true));
    English();
    EXPECT_EQ(PlainText(localizer).text, "A B C ");
}

TEST_F(CustomLocalizerTest, RichTextIsHandedOverForItsOwnDirection) {
    MakeHandler();
    CustomLocalizer* localizer = Make<richtext::RichText>(CountLine(), false);
    Frames(1);
    richtext::RichText& rich = Rich(localizer);
    EXPECT_TRUE(localizer->IsTextPro());
    EXPECT_EQ(rich.text, "<color=#FF8000>Robots cured</color> <color=#FFFFFF>3</color> ");
    EXPECT_FALSE(rich.isRightToLeftText);

    // The switch alone re-translates, reverses the order and turns the text right to left.
    Arabic();
    EXPECT_TRUE(rich.isRightToLeftText);
    const std::string word = Shown("Cured");
    const std::string count = RTLFixer::Fix("3", false, true);
    EXPECT_EQ(rich.text, " <color=#FF8000>" + LocalizedInput::Reverse(word) + "</color> <color=#FFFFFF>" + count + "</color>");
    // On screen, left to right: the count, then the words; read from the right, words first.
    const richtext::ParsedText& shown = rich.Parsed();
    EXPECT_EQ(shown.plainText, count + " " + word + " ");
    ASSERT_EQ(shown.runs.size(), 4u);
    EXPECT_EQ(shown.runs[2].text, word);
    EXPECT_EQ(shown.runs[2].color, (richtext::RunColor{1.0f, 128 / 255.0f, 0.0f, 1.0f}));

    English();
    EXPECT_FALSE(rich.isRightToLeftText);
    EXPECT_EQ(rich.Parsed().plainText, "Robots cured 3 ");
}

TEST_F(CustomLocalizerTest, ChangingPieces) {
    CustomLocalizer* localizer = Make<richtext::RichText>(CountLine(), true);
    Frames(1);
    richtext::RichText& rich = Rich(localizer);

    localizer->UpdateLocalizedInput(1, "4");
    EXPECT_EQ(rich.text, "Robots cured 4 ");

    // Several changes, one redraw.
    localizer->UpdateLocalizedInputMultiple(0, "Of");
    localizer->UpdateLocalizedInputMultiple(1, "5", Color::Red());
    EXPECT_EQ(rich.text, "Robots cured 4 ");
    localizer->UpdateLocalizedText();
    EXPECT_EQ(rich.text, "of 5 ");
    localizer->SetIgnoreColor(false);
    localizer->UpdateLocalizedText();
    EXPECT_EQ(rich.text, "<color=#FF8000>of</color> <color=#FF0000>5</color> ");
    localizer->SetColor(Color::Green());
    localizer->UpdateLocalizedText();
    EXPECT_EQ(rich.text, "<color=#00FF00>of</color> <color=#00FF00>5</color> ");

    // A piece that is not there: logged, nothing changes.
    localizer->UpdateLocalizedInput(2, "9");
    localizer->UpdateLocalizedInput(-1, "9");
    EXPECT_EQ(rich.text, "<color=#00FF00>of</color> <color=#00FF00>5</color> ");
    EXPECT_TRUE(log_.Contains("no piece 2 (the text has 2)"));

    // Emptied: the number shows nothing between its tags, the rich-text word nothing at all.
    localizer->ResetAllInputs();
    EXPECT_EQ(rich.text, "<color=#00FF00></color> <color=#00FF00></color> ");

    localizer->ResetInputs(Letters());
    EXPECT_EQ(rich.text, "<color=#FFFFFF>A</color> <color=#FFFFFF>B</color> <color=#FFFFFF>C</color> ");
    // Pieces replaced behind its back are taken over at the next localization.
    localizer->SetInputs(CountLine());
    localizer->OnLocalize();
    EXPECT_EQ(rich.text, "<color=#FF8000>Robots cured</color> <color=#FFFFFF>3</color> ");
}

TEST_F(CustomLocalizerTest, PlainWordsKeepTheirLastTranslationWhenEmptied) {
    CustomLocalizer* localizer = Make<engine::Text>({LocalizedInput(LocalizedInputType::Word, Color::White(), "Play"),
                                                     LocalizedInput(LocalizedInputType::Number, Color::White(), "7")},
                                                    true);
    Frames(1);
    localizer->ResetAllInputs();
    EXPECT_EQ(PlainText(localizer).text, "Play  ");
}

TEST_F(CustomLocalizerTest, PiecesGivenAtRunTimeShowFromTheFirstFrame) {
    CustomLocalizer* localizer = Make<richtext::RichText>({}, true);
    localizer->SetInputs(CountLine());
    localizer->UpdateLocalizedInput(1, "8");  // before the first frame: nothing to draw yet
    EXPECT_EQ(Rich(localizer).text, "");
    Frames(1);
    EXPECT_EQ(Rich(localizer).text, "Robots cured 8 ");

    // Gone, it hears no more switches.
    engine::Destroy(&localizer->Object());
    Frames(1);
    Arabic();
}

TEST_F(CustomLocalizerTest, PiecesComeFromContent) {
    LoadScene(R"({"objects": [{"name": "Quest", "components": [{"type": "RichText"},
        {"type": "CustomLocalizer", "ignoreColor": false, "inputs": [
            {"type": "Word", "content": "Cured", "color": "#FFD060", "isTextPro": true, "size": 40},
            {"type": "Number", "content": "0", "color": [1, 1, 1], "addSpace": false, "addNewLine": true}]}]}]})");
    Frames(1);
    auto* localizer = Find("Quest")->GetComponent<CustomLocalizer>();
    ASSERT_EQ(localizer->Inputs().size(), 2u);
    EXPECT_EQ(localizer->Inputs()[0].size, 40);
    EXPECT_EQ(Rich(localizer).text, "<color=#FFD060><size=40>Robots cured</size></color> <color=#FFFFFF>0</color>\n");
}

}  // namespace
