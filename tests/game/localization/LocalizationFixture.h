#pragma once
// A small term table in both languages, the game's types, and a localize handler with two fonts
// made from content, for the localization tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Template.h"
#include "engine/scene/SceneObject.h"
#include "game/localization/LocalizeHandler.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/localization/RtlFixer.h"
#include "support/EngineFixture.h"

namespace loctest {

using localization::LocalizationManager;
using localization::RTLFixer;

inline constexpr const char* TERMS =
    "Key,English,Arabic\n"
    "Play,Play,العب\n"
    "Cured,Robots cured,الروبوتات المعالجة\n"
    "Of,of,من\n"
    "Bold,<b>12</b>,<b>12</b>\n"
    "EnglishOnly,Only here,\n";

class LocalizationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterTypes();
        LocalizationManager::Reset();
        content_.Write("localization/terms.csv", TERMS);
        content_.Write("fonts/Arabic.font.json", R"({"family": "Noto Naskh Arabic"})");
        content_.Write("fonts/English.font.json", R"({"family": "DejaVu Sans"})");
        ASSERT_TRUE(LocalizationManager::Initialize());
    }
    void TearDown() override {
        EngineTest::TearDown();
        LocalizationManager::Reset();
    }

    // The persistent handler as the managers template holds it.
    game::LocalizeHandler* MakeHandler() {
        auto t = engine::Template::FromText(R"({"root": {"name": "Managers", "components": [
            {"type": "LocalizeHandler", "_arabicFont": "fonts/Arabic.font.json", "_englishFont": "fonts/English.font.json"}]}})",
                                            "templates/Managers.json");
        return engine::Instantiate(*t)->GetComponent<game::LocalizeHandler>();
    }

    // A scene from text, its objects made and awake.
    void LoadScene(const std::string& json) {
        engine::SceneDocument doc;
        std::string error;
        ASSERT_TRUE(engine::PrepareSceneText(json, "scenes/Test.json", doc, error)) << error;
        engine::InstantiateScene(doc);
    }

    static engine::SceneObject* Find(const std::string& path) { return engine::World::Get().FindByPath(path); }
    static void Arabic() { LocalizationManager::SetCurrentLanguage("Arabic"); }
    static void English() { LocalizationManager::SetCurrentLanguage("English"); }
    // The fixed translation a right-to-left text shows, in display order.
    static std::string Shown(const std::string& term) { return *LocalizationManager::GetTranslation(term, true, 0, true, false, "Arabic"); }

    testsupport::TempContent content_;
};

}  // namespace loctest
