// The shipped game-won scene, played headless in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "packages/richtext/RichText.h"

namespace {

// Runs the real engine on the source content with GameWonScene as its first scene. The test
// parameter is the language, passed in through the game options.
class VictoryCreditsContentTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Types and options must be set before Engine::Start, which brings up the first scene with
        // them.
        game::RegisterTypes();
        game::SetGameOptions(game::GameOptions{GetParam(), false, false});
        // The language is part of the folder name, so the two instances do not share saved data.
        dataDir_ = std::filesystem::temp_directory_path() / ("ib-credits-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + GetParam());
        engine::EngineOptions options;
        options.contentDir = IB_SOURCE_CONTENT_DIR;
        options.dataDir = dataDir_;
        options.firstScene = "GameWonScene";
        options.validateContent = false;
        options.beforeFirstScene = game::BeforeFirstScene;
        std::string error;
        ASSERT_TRUE(engine::Engine::Start(options, error)) << error;
    }
    void TearDown() override {
        // The engine stops before its data folder is deleted. The error_code overload keeps a
        // failed delete from throwing out of TearDown.
        engine::Engine::Shutdown();
        game::SetGameOptions({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    static engine::SceneObject* Find(const std::string& path) { return engine::World::Get().FindByPath(path); }

    std::filesystem::path dataDir_;
    engine::LogCapture log_;
};

// The victory title heads the roll: no credits line ever crosses it while it shows, and every
// line of the credits is in the game's language.
TEST_P(VictoryCreditsContentTest, TheCreditsNeverScrollOverTheTitleAndSpeakTheGamesLanguage) {
    const bool arabic = std::string(GetParam()) == "Arabic";
    std::vector<engine::SceneObject*> lines;
    for (engine::SceneObject* child : Find("CreditsUI/Roll")->Children())
        if (child->Name().rfind("Line", 0) == 0) lines.push_back(child);
    // Without a minimum count, a renamed or empty roll would let the loops below pass without
    // checking anything.
    ASSERT_GT(lines.size(), 5u);
    engine::SceneObject* title = nullptr;  // wherever the scene keeps it
    for (const char* path : {"CreditsUI/Victory", "CreditsUI/Roll/Victory"})
        if (!title) title = Find(path);
    ASSERT_NE(title, nullptr);

    engine::HeadlessBackend backend;
    // One frame runs before the texts are read, so they are checked as the running scene shows
    // them.
    engine::Engine::Frame(backend);
    // Arabic letters, plain or in their presentation forms (U+0600-06FF, U+FB50-FEFF).
    auto hasArabic = [](const std::string& text) {
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]), next = static_cast<unsigned char>(text[i + 1]);
            // In UTF-8 the first block has the lead bytes D8 to DB: U+0627 is D8 A7. The
            // presentation forms start with EF and a second byte from AD to BB, which is why the
            // loop looks one byte ahead.
            if ((b >= 0xD8 && b <= 0xDB) || (b == 0xEF && next >= 0xAD && next <= 0xBB)) return true;
        }
        return false;
    };
    for (engine::SceneObject* line : lines) {
        const std::string& text = line->GetComponent<richtext::RichText>()->text;
        if (text.empty() || text == "IRONBLOOM") continue;  // the game's name stays as it is
        // The comparison works both ways: an Arabic line without Arabic letters fails, and so does
        // an English line with them.
        EXPECT_EQ(hasArabic(text), arabic) << line->Name() << ": " << text;
    }

    int frames = 0;
    bool titleShown = false;
    // At most 1800 frames, 30 seconds at 60 frames a second, so credits that never end fail the
    // last check instead of hanging.
    for (; engine::Scenes::ActiveScene().name == "GameWonScene" && frames < 60 * 30; ++frames) {
        engine::Engine::Frame(backend);
        // The frame just run may have changed the scene. The title and the lines belong to the old
        // one, so they must not be touched after that.
        if (engine::Scenes::ActiveScene().name != "GameWonScene") break;
        const engine::UiRect t = title->GetComponent<engine::RectLayout>()->ScreenRect();
        // A title that is fully faded out may be crossed.
        if (title->GetComponent<engine::CanvasGroup>()->alpha <= 0.0f) continue;
        titleShown = true;
        for (engine::SceneObject* line : lines) {
            if (line->GetComponent<richtext::RichText>()->text.empty()) continue;
            const engine::UiRect overlap = engine::UiRect::Intersect(t, line->GetComponent<engine::RectLayout>()->ScreenRect());
            ASSERT_TRUE(overlap.IsEmpty()) << line->Name() << " crosses the title at frame " << frames;
        }
    }
    // Overlaps are checked only while the title is visible, so a title that never appeared would
    // otherwise pass.
    EXPECT_TRUE(titleShown);
    EXPECT_GT(frames, 60 * 10);  // the wait, the fade and the whole roll
    EXPECT_LT(frames, 60 * 30) << "the credits never ended";
}

INSTANTIATE_TEST_SUITE_P(Languages, VictoryCreditsContentTest, ::testing::Values("English", "Arabic"));

}  // namespace
