#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectLayout.h"
#include "game/ui/panels/RightToLeftMirror.h"
#include "packages/localization/LocalizationManager.h"
#include "tests/game/ui/widgets/WidgetFixture.h"

namespace widgettest {
namespace {

using localization::LocalizationManager;

struct Place {
    float anchorMin, anchorMax, pivot, x;
};

// An icon at a button's start, a column left of centre, a bar stretched with a left margin, and a
// centred widget that mirroring leaves where it is.
const std::pair<const char*, Place> WIDGETS[] = {{"Icon", {0, 0, 0, 22}}, {"Column", {0.5f, 0.5f, 0.5f, -380}},
                                                  {"Bar", {0, 1, 0, 56}}, {"Centre", {0.5f, 0.5f, 0.5f, 0}}};

std::string Widgets() {
    std::string out;
    for (const auto& [name, p] : WIDGETS) {
        out += std::string(out.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "components": [{"type": "RectLayout", "anchorMin": [)" +
               std::to_string(p.anchorMin) + ", 0], \"anchorMax\": [" + std::to_string(p.anchorMax) + ", 1], \"pivot\": [" + std::to_string(p.pivot) +
               ", 0.5], \"anchoredPosition\": [" + std::to_string(p.x) + R"(, 7], "sizeDelta": [40, 40]}, {"type": "RightToLeftMirror"}]})";
    }
    return out;
}

void ExpectPlaced(bool mirrored, const std::string& when) {
    for (const auto& [name, p] : WIDGETS) {
        const engine::RectLayout& r = *engine::World::Get().FindByPath(std::string("UI/") + name)->GetComponent<engine::RectLayout>();
        const Place want = mirrored ? Place{1 - p.anchorMax, 1 - p.anchorMin, 1 - p.pivot, -p.x} : p;
        EXPECT_FLOAT_EQ(r.anchorMin.x, want.anchorMin) << name << ", " << when;
        EXPECT_FLOAT_EQ(r.anchorMax.x, want.anchorMax) << name << ", " << when;
        EXPECT_FLOAT_EQ(r.pivot.x, want.pivot) << name << ", " << when;
        EXPECT_FLOAT_EQ(r.anchoredPosition.x, want.x) << name << ", " << when;
        // Only the horizontal placement moves.
        EXPECT_FLOAT_EQ(r.anchoredPosition.y, 7.0f) << name;
        EXPECT_FLOAT_EQ(r.sizeDelta.x, 40.0f) << name;
    }
}

using RightToLeftMirrorTest = WidgetTest;

TEST_F(RightToLeftMirrorTest, WidgetsMirrorAcrossTheirParentInARightToLeftLanguageAndComeBack) {
    StartWith(Widgets());
    ExpectPlaced(false, "English");
    LocalizationManager::SetCurrentLanguage("Arabic");
    ExpectPlaced(true, "Arabic");
    LocalizationManager::SetCurrentLanguage("Arabic");  // told again: still mirrored once
    ExpectPlaced(true, "Arabic again");
    LocalizationManager::SetCurrentLanguage("English");
    ExpectPlaced(false, "back in English");
}

TEST_F(RightToLeftMirrorTest, AWidgetThatWakesInArabicStartsMirrored) {
    LocalizationManager::SetCurrentLanguage("Arabic");
    StartWith(Widgets());
    ExpectPlaced(true, "woken in Arabic");
    LocalizationManager::SetCurrentLanguage("English");
    ExpectPlaced(false, "then English");
}

// A stepper's arrows name each other: the pair moves across and trades places, so the left arrow
// stays left of the right one. Each arrow must get its partner's place as authored, whichever of
// the two has woken and moved first.
class RightToLeftPairTest : public WidgetTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RightToLeftPairTest, APairThatNamesEachOtherTradesPlacesAsItMovesAcross) {
    auto arrow = [](const std::string& name, int x, const std::string& partner) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "RectLayout", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "pivot": [0.5, 0.5], "anchoredPosition": [)" + std::to_string(x) + R"(, 0], "sizeDelta": [48, 48]},
            {"type": "RightToLeftMirror", "_rtlPlaceOf": "UI/)" + partner + R"("}]})";
    };
    auto x = [](const std::string& name) {
        return engine::World::Get().FindByPath("UI/" + name)->GetComponent<engine::RectLayout>()->anchoredPosition.x;
    };
    LocalizationManager::SetCurrentLanguage(GetParam());
    StartWith(arrow("Prev", 100, "Next") + ", " + arrow("Next", 390, "Prev"));
    LocalizationManager::SetCurrentLanguage("Arabic");
    EXPECT_FLOAT_EQ(x("Prev"), -390.0f);
    EXPECT_FLOAT_EQ(x("Next"), -100.0f);
    LocalizationManager::SetCurrentLanguage("English");
    EXPECT_FLOAT_EQ(x("Prev"), 100.0f);
    EXPECT_FLOAT_EQ(x("Next"), 390.0f);
}

INSTANTIATE_TEST_SUITE_P(WokenIn, RightToLeftPairTest, ::testing::Values("English", "Arabic"));

}  // namespace
}  // namespace widgettest
