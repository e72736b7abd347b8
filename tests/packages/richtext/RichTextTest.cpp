/*
 * Puts text components into a live scene and follows them from their fields to the draw list.
 * Parsed() turns text, colour, size and direction into runs and keeps them until one of these
 * changes; RichTextDraw::Collect then gathers the visible texts, on canvases and in the world,
 * pointing at those runs. The last tests build the same components from scene JSON and check that
 * a colour name means the same in a field and in a tag.
 */
#include "packages/richtext/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/EngineTypes.h"
#include "engine/content/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "packages/richtext/RichTextDraw.h"
#include "packages/richtext/RichTextTypes.h"
#include "packages/richtext/TextMesh3D.h"
#include "support/EngineFixture.h"

namespace {

using namespace richtext;

class RichTextTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scene texts name components by type, so both sets of types are registered before any
        // test prepares a scene.
        engine::RegisterEngineTypes();
        RegisterRichTextTypes();
        canvas_ = engine::SceneObject::Create("Canvas");
        canvas_->AddComponent<engine::Canvas>()->sortOrder = 3;
    }

    // Makes a label under the given parent, or under the canvas when there is none. The scene owns
    // the object, so the returned pointer is good only while that object lives. The draw list test
    // expects the same fixed rectangle back.
    RichText* Label(const std::string& name, const std::string& text, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent ? parent : canvas_);
        o->AddComponent<engine::RectLayout>()->SetFixed({0, 0}, {10, 20}, {300, 40});
        auto* label = o->AddComponent<RichText>();
        label->text = text;
        return label;
    }

    engine::SceneObject* canvas_ = nullptr;
};

TEST_F(RichTextTest, ParsesAgainOnlyWhenSomethingChanged) {
    RichText* label = Label("Title", "Hello <color=red>world</color>");
    ASSERT_EQ(label->Parsed().runs.size(), 2u);
    const ParsedText* first = &label->Parsed();
    for (int i = 0; i < 3; ++i) label->Parsed();
    // Five calls so far and a single parse; the address check below shows that the same result
    // object is handed out each time.
    EXPECT_EQ(label->ParseCount(), 1u);
    EXPECT_EQ(&label->Parsed(), first);

    label->SetText("Hello <color=red>world</color>");  // the same text again
    label->Parsed();
    EXPECT_EQ(label->ParseCount(), 1u);

    // Each input that shapes the runs counts.
    label->SetText("Goodbye");
    EXPECT_EQ(label->Parsed().plainText, "Goodbye");
    // Colour, size and direction are written straight into fields with no setter call, so Parsed()
    // has to notice the change by itself.
    label->color = engine::Color::Blue();
    EXPECT_FLOAT_EQ(label->Parsed().runs[0].color.b, 1.0f);
    label->fontSize = 12;
    EXPECT_FLOAT_EQ(label->Parsed().runs[0].size, 12.0f);
    label->isRightToLeftText = true;
    label->Parsed();
    // One parse at the start, then one each for the text, the colour, the size and the direction.
    EXPECT_EQ(label->ParseCount(), 5u);

    // Alignment, font and wrapping are layout, not parsing.
    label->alignment = TextAlignment::BaselineRight;
    label->enableWordWrapping = false;
    label->Parsed();
    EXPECT_EQ(label->ParseCount(), 5u);

    // A size that would break the glyph cache is brought into range, and stays stable.
    label->fontSize = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(label->Parsed().runs[0].size, MIN_TEXT_SIZE);
    label->Parsed();
    EXPECT_EQ(label->ParseCount(), 6u);
}

TEST_F(RichTextTest, RightToLeftFlagReversesDisplayOrder) {
    RichText* label = Label("Line", "ab<b>cd</b>");
    EXPECT_EQ(label->Parsed().plainText, "abcd");
    label->isRightToLeftText = true;
    const ParsedText& mirrored = label->Parsed();
    EXPECT_EQ(mirrored.plainText, "dcba");
    // "ab" and bold "cd" swap places as well as letters, so the bold run now comes first.
    ASSERT_EQ(mirrored.runs.size(), 2u);
    EXPECT_TRUE(mirrored.runs[0].bold);
    EXPECT_EQ(mirrored.runs[0].text, "dc");

    label->SetText("سلام");  // whole codepoints, never bytes
    EXPECT_EQ(label->Parsed().plainText, "مالس");
}

TEST_F(RichTextTest, BrokenTagIsShownAndLoggedOncePerParse) {
    RichText* label = Label("Typo", "<colour=red>x");
    EXPECT_EQ(label->Parsed().plainText, "<colour=red>x");
    label->Parsed();
    // The log line carries the object's name, which is what gets counted. The second Parsed() call
    // reuses the kept result and must not log again.
    EXPECT_EQ(log_.Count("Typo"), 1u);
}

TEST_F(RichTextTest, DrawListHasScreenAndWorldTexts) {
    engine::SceneObject* faded = engine::SceneObject::Create("Faded", canvas_);
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    RichText* label = Label("Score", "<size=200%>9</size> left", faded);
    // A base of 20 makes the 200% run 40 high. Mirroring puts " left" first, which is why the "9"
    // is looked up at the back of the runs.
    label->fontSize = 20;
    label->isRightToLeftText = true;
    // Four of the six texts must stay out of the list: one is empty, one sits on an inactive
    // object, one is a disabled component, and one is a world sign switched off.
    Label("Empty", "", faded);
    Label("Hidden", "gone")->Object().SetActive(false);
    RichText* off = Label("Off", "off");
    off->SetEnabled(false);

    engine::SceneObject* sign = engine::SceneObject::Create("Sign");
    sign->GetTransform().SetPosition({1, 2, 3});
    auto* mesh = sign->AddComponent<TextMesh3D>();
    mesh->text = "# 12 Crate";
    engine::SceneObject* hiddenSign = engine::SceneObject::Create("HiddenSign");
    hiddenSign->AddComponent<TextMesh3D>()->text = "hidden";
    hiddenSign->SetActive(false);

    std::vector<RichTextDrawItem> items;
    RichTextDraw::Collect(items);
    ASSERT_EQ(items.size(), 2u);

    const RichTextDrawItem& screen = items[0];
    EXPECT_EQ(screen.space, RichTextSpace::Screen);
    EXPECT_EQ(screen.source, label);
    EXPECT_EQ(screen.rect, engine::UiRect(10, 20, 300, 40));
    EXPECT_FLOAT_EQ(screen.alpha, 0.5f);
    EXPECT_EQ(screen.canvasSortOrder, 3);
    EXPECT_TRUE(screen.rightToLeft);
    // The item points at the label's own parse and not at a copy, so it must not outlive the
    // label.
    ASSERT_EQ(screen.parsed, &label->Parsed());
    EXPECT_EQ(screen.parsed->runs.back().text, "9");
    EXPECT_FLOAT_EQ(screen.parsed->runs.back().size, 40.0f);
    // The group's alpha is worked into the run's colour here, so 1.0 comes out as 0.5.
    EXPECT_FLOAT_EQ(screen.ColorOf(screen.parsed->runs.back()).a, 0.5f);

    const RichTextDrawItem& world = items[1];
    EXPECT_EQ(world.space, RichTextSpace::World);
    EXPECT_EQ(world.source, mesh);
    EXPECT_EQ(world.parsed->plainText, "# 12 Crate");
    // The matrix is read as row, column, with the position in column 3: x in row 0 and z in row 2.
    EXPECT_FLOAT_EQ(world.world(0, 3), 1.0f);
    EXPECT_FLOAT_EQ(world.world(2, 3), 3.0f);

    // The UI's own list keeps the rich text's place, without text of its own.
    std::vector<engine::UiDrawItem> ui;
    engine::UiSystem::Get().CollectDrawables(ui);
    // Unlike the rich text list, this one keeps the label with empty text. The inactive and the
    // disabled label are missing from both.
    ASSERT_EQ(ui.size(), 2u);  // Score and Empty
    EXPECT_EQ(ui[0].source, label);
    EXPECT_TRUE(ui[0].text.empty());
    EXPECT_EQ(ui[0].alignment, engine::TextAnchor::UpperLeft);

    // A group faded out hides the rich text as it hides every other widget.
    faded->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;
    mesh->Object().SetActive(false);
    // The vector still holds the two items from before, so Collect has to replace what is there,
    // not add to it.
    RichTextDraw::Collect(items);
    EXPECT_TRUE(items.empty());
}

TEST_F(RichTextTest, LoadsFromContent) {
    testsupport::TempContent content;
    // Written before the scene is prepared, because the scene refers to the font by this path.
    content.Write("fonts/English.font.json", R"({"family": "DejaVu Sans", "style": "Book"})");
    engine::SceneDocument doc;
    std::string error;
    ASSERT_TRUE(engine::PrepareSceneText(R"({"objects": [
        {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "Title", "components": [{"type": "RectLayout"},
                {"type": "RichText", "text": "<b>Hi</b>", "font": "fonts/English.font.json", "fontSize": 48,
                 "color": "#FF0000", "alignment": "baseline-right", "isRightToLeftText": true, "enableWordWrapping": false}]}]},
        {"name": "Tag", "components": [{"type": "TextMesh3D", "text": "Crate", "alignment": "Top", "unitsPerPoint": 0.02}]}
    ]})",
                                         "scenes/Menu.json", doc, error))
        << error;
    engine::InstantiateScene(doc);
    auto* title = engine::World::Get().FindByPath("Ui/Title")->GetComponent<RichText>();
    ASSERT_NE(title, nullptr);
    // The scene writes "baseline-right", so the hyphenated lower-case form must be accepted for
    // this value.
    EXPECT_EQ(title->alignment, TextAlignment::BaselineRight);
    ASSERT_NE(title->font, nullptr);
    EXPECT_EQ(title->font->Family(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(title->fontSize, 48.0f);
    EXPECT_TRUE(title->isRightToLeftText);
    EXPECT_FALSE(title->enableWordWrapping);
    EXPECT_EQ(title->Parsed().plainText, "iH");
    auto* tag = engine::World::Get().FindByPath("Tag")->GetComponent<TextMesh3D>();
    EXPECT_EQ(tag->alignment, TextAlignment::Top);
    EXPECT_FLOAT_EQ(tag->unitsPerPoint, 0.02f);

    EXPECT_FALSE(engine::PrepareSceneText(R"({"objects": [{"name": "T", "components": [
        {"type": "RichText", "alignment": "Sideways"}]}]})",
                                          "scenes/Bad.json", doc, error));
    // The wrong value is on the second line of the JSON, and the message has to point there.
    EXPECT_NE(error.find("scenes/Bad.json:2"), std::string::npos) << error;
    // The scene never mentions BaselineRight, so finding it shows that the message lists the
    // values allowed.
    EXPECT_NE(error.find("BaselineRight"), std::string::npos) << error;
}

TEST_F(RichTextTest, AColourNameMeansTheSameInAContentFieldAndInATag) {
    // Designers write both; each once knew names the other refused.
    for (const char* name : {"purple", "cyan", "orange", "magenta", "grey"}) {
        SCOPED_TRACE(name);
        engine::SceneDocument doc;
        std::string error;
        // Puts the same name in both places, for example "color": "purple" next to
        // "<color=purple>x</color>".
        const std::string scene = std::string(R"({"objects": [{"name": "L", "components": [{"type": "RichText", "color": ")") + name +
                                  R"(", "text": "<color=)" + name + R"(>x</color>"}]}]})";
        ASSERT_TRUE(engine::PrepareSceneText(scene, "scenes/Names.json", doc, error)) << error;
        const auto roots = engine::InstantiateScene(doc);
        const RichText* label = roots.at(0)->GetComponent<RichText>();
        const ParsedText& parsed = label->Parsed();
        ASSERT_EQ(parsed.runs.size(), 1u);
        // An unknown name would leave the tag in the text as one plain run, so the count of runs
        // alone can't tell.
        ASSERT_TRUE(parsed.runs[0].hasColor) << "the tag was shown as text";
        const RunColor& tag = parsed.runs[0].color;
        EXPECT_EQ(engine::Color(tag.r, tag.g, tag.b, tag.a), label->color);
        // Comes last in the round: the label and its parse die with the object.
        engine::World::Get().DestroyImmediate(roots.at(0));
    }
}

}  // namespace
