// The HUD's own pieces: the player's health bar and the compass strip.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "game/GameFixture.h"
#include "game/core/EventManager.h"
#include "game/ui/panels/HudCompass.h"
#include "game/ui/panels/PlayerHealthBar.h"
#include "packages/character/CharacterHealth.h"
#include "packages/compass/PointOfInterest.h"
#include "packages/richtext/RichText.h"

using namespace game;

namespace {

constexpr const char* PLAYER = R"({"name": "Player", "tag": "Player", "components": [{"type": "CharacterHealth", "health": 100, "maxHealth": 100},
    {"type": "PlayerCharacter"}]})";

constexpr const char* HEALTH_BAR = R"({"name": "Health", "components": [{"type": "RectLayout"},
    {"type": "PlayerHealthBar", "_fill": "UI/Health/Fill", "_fillImage": "UI/Health/Fill", "_valueText": "UI/Health/Value",
     "_healthyColor": "#00FF00", "_lowColor": "#FF0000", "_hitColor": "#FFFFFF", "_lowFraction": 0.3, "_hitFlashSeconds": 0.25}],
   "children": [{"name": "Fill", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"}]},
                {"name": "Value", "components": [{"type": "RectLayout"}, {"type": "RichText"}]}]})";

// North and east labels and up to two markers on a strip 200 units either side of its centre.
constexpr const char* COMPASS = R"({"name": "Compass", "components": [{"type": "RectLayout"}, {"type": "CompassBar", "fieldOfView": 180},
    {"type": "HudCompass", "_compassBar": "UI/Compass", "_markerTemplate": "templates/Marker.json", "_maxMarkers": 2,
     "_stripHalfWidth": 200, "_outOfViewAlpha": 0.5, "_north": "UI/Compass/N", "_east": "UI/Compass/E"}],
   "children": [{"name": "N", "components": [{"type": "RectLayout"}]}, {"name": "E", "components": [{"type": "RectLayout"}]}]})";

std::string Level(const std::string& ui, const std::string& more) {
    return R"({"objects": [{"template": "templates/Bootstrap.json"},
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
           ui + "]}" + more + "]}";
}

class HudTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        content_.Write("templates/Marker.json", R"({"root": {"name": "Marker", "components": [{"type": "RectLayout"}, {"type": "Image"}]}})");
    }
    static character::CharacterHealth& Health() { return *Find("Player")->GetComponent<character::CharacterHealth>(); }
    static PlayerHealthBar& Bar() { return *Find("UI/Health")->GetComponent<PlayerHealthBar>(); }
    static engine::Color FillColor() { return Find("UI/Health/Fill")->GetComponent<engine::Image>()->color; }
    static std::string Value() { return Find("UI/Health/Value")->GetComponent<richtext::RichText>()->text; }
    static float FillEnd() { return Find("UI/Health/Fill")->GetComponent<engine::RectLayout>()->anchorMax.x; }
    static HudCompass& Strip() { return *Find("UI/Compass")->GetComponent<HudCompass>(); }
    static float LabelX(const char* name) { return Find(std::string("UI/Compass/") + name)->GetComponent<engine::RectLayout>()->anchoredPosition.x; }
};

TEST_F(HudTest, TheHealthBarFollowsEveryChangeOfThePlayersHealth) {
    Scene("Level1", Level(HEALTH_BAR, std::string(", ") + PLAYER));
    Start("Level1");
    ASSERT_EQ(Bar().Health(), &Health());
    EXPECT_FLOAT_EQ(FillEnd(), 1.0f);
    EXPECT_EQ(Value(), "100");

    struct Step {
        const char* what;
        std::function<void()> act;
        float fill;
        const char* value;
        bool low;
    };
    const Step steps[] = {
        {"hit for 30", [] { Health().DamageBy(30); }, 0.7f, "70", false},
        {"down to 25", [] { Health().DamageBy(45); }, 0.25f, "25", true},
        {"healed by 50", [] { Health().Heal(50); }, 0.75f, "75", false},
        {"a sliver left", [] { Health().DamageBy(74.6f); }, 0.004f, "1", true},  // never a living 0
        {"dead", [] { Health().Kill(); }, 0.0f, "0", true},
        {"respawned", [] { Health().Respawn(); }, 1.0f, "100", false},
    };
    for (const Step& s : steps) {
        s.act();
        Seconds(0.3);  // past the hit flash
        EXPECT_NEAR(FillEnd(), s.fill, 1e-3f) << s.what;
        EXPECT_EQ(Value(), s.value) << s.what;
        EXPECT_EQ(FillColor(), s.low ? engine::Color(1, 0, 0) : engine::Color(0, 1, 0)) << s.what;
    }
}

TEST_F(HudTest, AHitFlashesTheBarAndTheFlashEndsWhilePaused) {
    Scene("Level1", Level(HEALTH_BAR, std::string(", ") + PLAYER));
    Start("Level1");
    Health().DamageBy(10);
    EXPECT_EQ(FillColor(), engine::Color(1, 1, 1)) << "the hit colour at once";
    EventManager::Trigger(Events::PauseGame);
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), GameManager::PAUSED_TIME_SCALE);
    Frame();
    const engine::Color midway = FillColor();
    EXPECT_GT(midway.r, 0.0f);
    EXPECT_LT(midway.r, 1.0f);
    Seconds(0.3);
    EXPECT_EQ(FillColor(), engine::Color(0, 1, 0));
}

TEST_F(HudTest, WithoutAPlayerTheHealthBarHides) {
    Scene("Level1", Level(HEALTH_BAR, ""));
    Start("Level1");
    Frame();
    EXPECT_FALSE(Find("UI/Health")->ActiveSelf());
}

TEST_F(HudTest, TheCompassPlacesDirectionsAndPointsByTheirBearing) {
    // Ahead, to the right, behind and to the left of a camera at the origin facing +z (north).
    auto poi = [](const char* name, int x, int z) {
        return std::string(R"(, {"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
               R"(], "components": [{"type": "PointOfInterest", "colour": "#FFFFFF"}]})";
    };
    Scene("Level1", Level(COMPASS, poi("Ahead", 0, 10) + poi("Right", 10, 0) + poi("Behind", 0, -10)));
    Start("Level1");
    Frame();
    EXPECT_NEAR(LabelX("N"), 0.0f, 1e-3f);
    EXPECT_NEAR(LabelX("E"), 200.0f, 1e-3f);
    // Sorted from left to right, and only as many markers as allowed: the point behind sits at
    // an end of the strip (+-180 degrees) and is left without a marker here.
    ASSERT_EQ(Strip().MarkerCount(), 2u);
    EXPECT_NEAR(Strip().Marker(0)->anchoredPosition.x, 0.0f, 1e-3f);
    EXPECT_NEAR(Strip().Marker(1)->anchoredPosition.x, 200.0f, 1e-3f);

    // Facing east: north is at the left end, east ahead, the point ahead now to the left and the
    // one behind to the right, both at the edges of the view.
    Find("Camera")->GetTransform().SetEulerAngles({0, 90, 0});
    Find("Right")->SetActive(false);
    Frame();
    EXPECT_NEAR(LabelX("N"), -200.0f, 1e-3f);
    EXPECT_NEAR(LabelX("E"), 0.0f, 1e-3f);
    EXPECT_NEAR(Strip().Marker(0)->anchoredPosition.x, -200.0f, 1e-3f);
    EXPECT_NEAR(Strip().Marker(1)->anchoredPosition.x, 200.0f, 1e-3f);

    // Facing south: north is behind and its label leaves the strip; the first point is behind
    // too, dimmed at an end; the other is straight ahead.
    Find("Camera")->GetTransform().SetEulerAngles({0, 180, 0});
    Frame();
    EXPECT_FALSE(Find("UI/Compass/N")->ActiveSelf());
    for (size_t i = 0; i < 2; ++i) {
        const engine::RectLayout* marker = Strip().Marker(i);
        const bool ahead = std::abs(marker->anchoredPosition.x) < 1e-3f;
        EXPECT_TRUE(ahead || std::abs(std::abs(marker->anchoredPosition.x) - 200.0f) < 1e-3f) << marker->anchoredPosition.x;
        EXPECT_FLOAT_EQ(marker->Object().GetComponent<engine::Image>()->color.a, ahead ? 1.0f : 0.5f) << i;
    }

    // A point switched off leaves its marker hidden.
    Find("Behind")->SetActive(false);
    Frame();
    EXPECT_TRUE(Strip().Marker(0)->Object().ActiveSelf());
    EXPECT_FALSE(Strip().Marker(1)->Object().ActiveSelf());
}

}  // namespace
