// Rows laid out the other way round in a right-to-left language.
#include <gtest/gtest.h>

#include "engine/ui/RectLayout.h"
#include "game/localization/RightToLeftMirror.h"
#include "tests/game/localization/LocalizationFixture.h"

namespace loctest {
namespace {

using RightToLeftMirrorTest = LocalizationTest;

// An icon before its label, and a group of keys that keeps its own order.
constexpr const char* ROW = R"({"objects": [{"name": "Row", "components": [{"type": "RectLayout"}, {"type": "RightToLeftMirror"}], "children": [
    {"name": "Icon", "components": [{"type": "RectLayout", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
        "anchoredPosition": [8, 0], "sizeDelta": [40, 40]}],
     "children": [{"name": "Second", "components": [{"type": "RectLayout", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [44, 0]}]}]},
    {"name": "Label", "components": [{"type": "RectLayout", "anchorMin": [0.2, 0], "anchorMax": [1, 1], "pivot": [1, 0.5], "sizeDelta": [-60, 0]}]},
    {"name": "Plain"}]}]})";

// Mirroring acts on the horizontal axis of the row's direct children. An anchor or pivot at x
// becomes 1 - x and the anchored offset changes sign, so the icon held 8 units from the left edge
// ends up 8 units from the right one.
TEST_F(RightToLeftMirrorTest, ChildrenMirrorInArabicAndComeBackInEnglish) {
    English();
    LoadScene(ROW);
    auto* icon = Find("Row/Icon")->GetComponent<engine::RectLayout>();
    auto* label = Find("Row/Label")->GetComponent<engine::RectLayout>();
    auto* second = Find("Row/Icon/Second")->GetComponent<engine::RectLayout>();
    Arabic();
    EXPECT_FLOAT_EQ(icon->anchorMin.x, 1.0f);
    EXPECT_FLOAT_EQ(icon->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(icon->pivot.x, 1.0f);
    EXPECT_FLOAT_EQ(icon->anchoredPosition.x, -8.0f);
    // The two anchors swap as they flip, which keeps the minimum below the maximum: the new
    // minimum is 1 - 1 = 0 and the new maximum is 1 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(label->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(label->anchorMax.x, 0.8f);
    EXPECT_FLOAT_EQ(label->pivot.x, 0.0f);
    EXPECT_FLOAT_EQ(label->sizeDelta.x, -60.0f) << "sizes stay";
    EXPECT_FLOAT_EQ(second->anchoredPosition.x, 44.0f) << "grandchildren keep their order";
    // Flipping values that are already flipped would turn -8 back into 8, so a repeated pass has
    // to leave them alone.
    LocalizationManager::LocalizeAll();  // another localization in the same language changes nothing
    EXPECT_FLOAT_EQ(icon->anchoredPosition.x, -8.0f);
    English();
    EXPECT_FLOAT_EQ(icon->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(icon->pivot.x, 0.0f);
    EXPECT_FLOAT_EQ(icon->anchoredPosition.x, 8.0f);
    EXPECT_FLOAT_EQ(label->anchorMin.x, 0.2f);
    EXPECT_FLOAT_EQ(label->anchorMax.x, 1.0f);
}

// Here the language is set before the scene exists, so no switch of language follows the load. The
// component has to mirror its row as it comes up.
TEST_F(RightToLeftMirrorTest, ARowMadeWhileArabicIsOnComesUpMirrored) {
    Arabic();
    LoadScene(ROW);
    EXPECT_TRUE(Find("Row")->GetComponent<game::RightToLeftMirror>()->Mirrored());
    EXPECT_FLOAT_EQ(Find("Row/Icon")->GetComponent<engine::RectLayout>()->anchorMin.x, 1.0f);
}

}  // namespace
}  // namespace loctest
