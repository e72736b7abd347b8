/*
 * Checks that a UI written as scene JSON behaves like one built in code. PrepareSceneText turns
 * the text into a SceneDocument or an error message, and InstantiateScene then makes the objects
 * in the World. The good scene is driven through layout, click, submit, navigation and drawing,
 * while the bad one has to stop at the first step.
 */
#include "engine/content/Template.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

class UiContentTest : public UiTest {};

TEST_F(UiContentTest, MenuFromSceneFileWithDesignerBoundClick) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [
        {"name": "Menu", "components": [{"type": "Probe", "label": "menu"}]},
        {"name": "Ui", "components": [{"type": "Canvas", "sortOrder": 2, "referenceResolution": [1280, 720]}], "children": [
            {"name": "Play", "components": [
                {"type": "RectLayout", "sizeDelta": [200, 50]},
                {"type": "Image", "color": "#336699"},
                {"type": "Button", "navigation": "Explicit", "selectOnDown": "Ui/Volume",
                 "onClick": [{"target": "Menu", "component": "Probe", "method": "Poke"}]}],
             "children": [{"name": "Label", "components": [
                {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "Play", "fontSize": 24, "alignment": "MiddleCenter"}]}]},
            {"name": "Volume", "components": [
                {"type": "RectLayout", "anchoredPosition": [0, 100], "sizeDelta": [400, 20]},
                {"type": "Slider", "value": 7, "minValue": 0, "maxValue": 10, "wholeNumbers": true},
                {"type": "CanvasGroup", "alpha": 0.5}]}
        ]}
    ]})",
                                 "scenes/Menu.json", doc, error))
        << error;
    InstantiateScene(doc);
    SceneObject* play = World::Get().FindByPath("Ui/Play");
    ASSERT_NE(play, nullptr);
    // With no anchors given the 200x50 rect sits centred on the 1280x720 screen: x = 640 - 100 =
    // 540, y = 360 - 25 = 335.
    EXPECT_EQ(play->GetComponent<RectLayout>()->ScreenRect(), UiRect(540, 335, 200, 50));
    auto* volume = World::Get().FindByPath("Ui/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->Value(), 7.0f);  // listed before its range, still kept

    auto pokes = [] {
        auto& e = testsupport::Events();
        return std::count(e.begin(), e.end(), std::string("menu.poke"));
    };
    Click(640, 360);  // on the label, which is not a raycast target: the button takes it
    EXPECT_EQ(pokes(), 1);
    // The press inside Click also selected Play, so Submit runs the same bound onClick a second
    // time.
    UiSystem::Get().Submit();
    EXPECT_EQ(pokes(), 2);
    // selectOnDown names Ui/Volume, which the text lists after Play, so the path must resolve to
    // an object further down the document.
    UiSystem::Get().Navigate(0, -1);
    EXPECT_EQ(UiSystem::Get().Selected(), volume);

    std::vector<UiDrawItem> items;
    UiSystem::Get().CollectDrawables(items);
    // Play's Image comes first and its child Label's Text second, which is why the text is at
    // index 1.
    ASSERT_EQ(items.size(), 2u);  // the slider has no graphic of its own
    EXPECT_EQ(items[1].text, "Play");
    EXPECT_EQ(items[1].alignment, TextAnchor::MiddleCenter);
}

TEST_F(UiContentTest, BadUiContentNamesTheField) {
    SceneDocument doc;
    std::string error;
    EXPECT_FALSE(PrepareSceneText(R"({"objects": [{"name": "B", "components": [
        {"type": "Button", "navigation": "Sideways"}]}]})",
                                  "scenes/Bad.json", doc, error));
    EXPECT_NE(error.find("scenes/Bad.json:2:"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown value \"Sideways\" (expected one of: Automatic, Horizontal, Vertical, Explicit, None)"), std::string::npos) << error;
    EXPECT_EQ(World::Get().FindByPath("B"), nullptr);
}

}  // namespace
}  // namespace uitest
