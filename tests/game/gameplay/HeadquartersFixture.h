#pragma once
// The headquarters and the hub in small: a HUD with a quest line, the story text and the quest
// dialog under the panels manager; a headquarters scene with the commander's volume, the
// hovercraft's boarding volume (off) and the two compass places; a term table in both languages
// and a mixer with every level the game sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/physics/CharacterMover.h"
#include "game/GameFixture.h"
#include "game/localization/CustomLocalizer.h"
#include "game/settings/SoundManager.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/RichText.h"

namespace hqtest {

inline constexpr const char* TERMS =
    "Key,English,Arabic\n"
    "HqQuest1,Talk to the commander,تحدث إلى القائد\n"
    "HqQuest2,Board the hovercraft,اركب الحوامة\n"
    "HubQuest,Enter the open portal,ادخل البوابة المفتوحة\n"
    "RobotsCured,Robots cured,الروبوتات المعالجة\n";

// The count line's pieces as a designer lays them out: the cured count at 2, the total at 4.
inline constexpr const char* HUD_UI = R"({"root": {"name": "UI", "components": [
    {"type": "Canvas"}, {"type": "PanelsManager", "_screenFade": "UI/Fade"}], "children": [
  {"name": "Hud", "components": [{"type": "RectLayout"}, {"type": "InGameUiPanel", "_panelName": "IngameUi", "_questPanel": "UI/Hud/Quest"}],
   "children": [{"name": "Quest", "active": false, "components": [{"type": "RectLayout"}, {"type": "QuestPanel", "_questDataCustomLocalizer": "UI/Hud/Quest/Line"}],
     "children": [{"name": "Line", "components": [{"type": "RectLayout"}, {"type": "RichText"}, {"type": "CustomLocalizer", "ignoreColor": true, "inputs": [
        {"type": "Word", "content": "RobotsCured"}, {"type": "Character", "content": ":"}, {"type": "Number", "content": "?"},
        {"type": "Character", "content": "/"}, {"type": "Number", "content": "?"}]}]}]}]},
  {"name": "Story", "active": false, "components": [{"type": "RectLayout"}, {"type": "StoryPanel", "_panelName": "StoryPanel",
     "_textCg": "UI/Story/Text", "_firstSelectedUi": "UI/Story/Skip"}, {"type": "HoldPlayerInput"}],
   "children": [{"name": "Text", "components": [{"type": "RectLayout"}, {"type": "CanvasGroup", "alpha": 1}]},
                {"name": "Skip", "components": [{"type": "RectLayout"}, {"type": "Button",
                   "onClick": [{"target": "UI/Story", "component": "StoryPanel", "method": "SkipSplash"}]}]}]},
  {"name": "Dialog", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "QuestCharacterDialog",
     "_firstSelectedUi": "UI/Dialog/Accept"}, {"type": "HoldPlayerInput"}],
   "children": [{"name": "Accept", "components": [{"type": "RectLayout"}, {"type": "Button",
     "onClick": [{"target": "UI/Dialog/Accept", "component": "CloseQuestDialogButton", "method": "CloseQuestDialog"}]}, {"type": "CloseQuestDialogButton"}]}]},
  {"name": "Pause", "active": false, "components": [{"type": "RectLayout"}, {"type": "Panel", "_panelName": "PauseMenu"}]},
  {"name": "Fade", "components": [{"type": "RectLayout"}, {"type": "CanvasGroup"}, {"type": "FadeFromBlack", "_blackImageCG": "UI/Fade", "_fadeTime": 1}]}
]}})";

// Robots "R0", "R1", ...: characters with health, each an enemy of the count.
inline std::string Robots(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += R"(, {"name": "R)" + std::to_string(i) + R"(", "components": [{"type": "CharacterHealth"}]})";
    return out;
}

inline constexpr const char* PLAYER = R"({"name": "Player", "tag": "Player", "position": [0, 0, -10], "components": [
    {"type": "CharacterMover", "center": [0, 0.9, 0]}, {"type": "CharacterInput"}, {"type": "PlayerCharacter"}]})";

// The player at z -10, the commander's volume at z -5, the boarding volume at z 5 (off), both
// starting above the ground so that nothing is inside them at the start.
inline std::string Headquarters(int robots = 0) {
    return std::string(R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"}, )") + PLAYER + R"(,
      {"name": "Talk", "position": [0, 1.05, -5], "scale": [3, 2, 2], "components": [{"type": "BoxCollider", "isTrigger": true},
          {"type": "MeshRenderer", "primitive": "Box"}, {"type": "CharacterInteractionVolume", "_tempMeshRenderer": "Talk"}]},
      {"name": "Commander", "children": [{"name": "POI", "components": [{"type": "PointOfInterest", "id": "commander"}]}]},
      {"name": "Hovercraft", "position": [0, 0, 5], "children": [
          {"name": "POI", "active": false, "components": [{"type": "PointOfInterest", "id": "hovercraft"}]},
          {"name": "Boarding", "position": [0, 1.05, 0], "scale": [3, 2, 2], "components": [
              {"type": "BoxCollider", "isTrigger": true, "enabled": false}, {"type": "MeshRenderer", "primitive": "Box"},
              {"type": "HoverCraftHqVolume", "_tempMeshRenderer": "Hovercraft/Boarding", "_collider": "Hovercraft/Boarding"}]}]},
      {"name": "Markers", "components": [{"type": "HqQuestMarkers", "_characterPOI": "Commander/POI", "_bikePOI": "Hovercraft/POI"}]})" +
           Robots(robots) + "]}";
}

inline std::string PlainScene(int robots) {
    return std::string(R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"}, )") + PLAYER +
           Robots(robots) + "]}";
}

class HeadquartersTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        localization::LocalizationManager::Reset();
        content_.Write("localization/terms.csv", TERMS);
        ASSERT_TRUE(localization::LocalizationManager::Initialize());
        content_.Write("audio/Main.mixer.json", R"({"groups": [{"name": "Master"}, {"name": "UI", "parent": "Master"},
            {"name": "InGame", "parent": "Master"}, {"name": "Sfx", "parent": "InGame"}, {"name": "Ambient", "parent": "InGame"}],
            "exposed": {"UiMasterVolume": "UI", "InGameMasterVolume": "InGame", "SfxVolume": "Sfx", "AmbientVolume": "Ambient"}})");
        content_.Write("templates/GameUI.json", HUD_UI);
    }
    void TearDown() override {
        GameTest::TearDown();
        localization::LocalizationManager::Reset();
    }
    // A new start of the game, which reads its term table again.
    void RestartWithTerms() {
        Restart();
        ASSERT_TRUE(localization::LocalizationManager::Initialize());
    }

    // Walks the player in steps of 0.25, a frame each, as a character walks: first along x, then
    // along z, to (x, z).
    void WalkTo(float x, float z) {
        for (int axis = 0; axis < 2; ++axis) {
            for (int i = 0; i < 400; ++i) {
                engine::SceneObject* player = Find("Player");
                if (!player) return;  // its scene is gone
                const engine::Vector3 at = player->GetTransform().Position();
                const float left = axis == 0 ? x - at.x : z - at.z;
                if (std::abs(left) < 0.05f) break;
                const float step = std::clamp(left, -0.25f, 0.25f);
                player->GetComponent<engine::CharacterMover>()->Move(axis == 0 ? engine::Vector3(step, 0, 0) : engine::Vector3(0, 0, step));
                Frame();
            }
        }
        Frame();
    }

    static game::CustomLocalizer* Line() { return Find("UI/Hud/Quest/Line")->GetComponent<game::CustomLocalizer>(); }
    static std::string LineText() { return Find("UI/Hud/Quest/Line")->GetComponent<richtext::RichText>()->text; }
    static const std::string& Piece(int index) { return Line()->Inputs().at(static_cast<size_t>(index)).content; }

    static float Level(const char* parameter) {
        float dB = 0;
        EXPECT_TRUE(game::SoundManager::Instance()->MasterMixer()->GetFloat(parameter, dB)) << parameter;
        return dB;
    }
};

}  // namespace hqtest
