/*
 * Checks that a run begun in any scene ends up with one set of managers, that later scenes reuse
 * it, and that the start-up settings are applied when the managers wake. The pause handler is the
 * exception: it belongs to scenes that count as game levels and goes away with them. Tests that
 * need other settings change the template texts first, because these are read when the scene
 * starts. Counting live objects, inactive ones included, is what reveals a duplicate.
 */
#include <gtest/gtest.h>

#include "engine/input/Platform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Textures.h"
#include "game/core/ManagersLoader.h"
#include "game/gameplay/QuestManager.h"
#include "game/input/InputManager.h"
#include "game/ui/panels/PauseMenuHandler.h"
#include "packages/fpscounter/FpsCounter.h"
#include "packages/inputmap/InputMappingManager.h"
#include "game/GameFixture.h"

using namespace game;

namespace {

class ManagersLoaderTest : public gametest::GameTest {};

// Includes inactive objects, so a duplicate that is merely switched off is still found.
template <class T>
size_t Count() {
    return engine::FindObjectsOfType<T>(true).size();
}

TEST_F(ManagersLoaderTest, ARunStartedInAnySceneGetsTheManagers) {
    struct Case {
        const char* scene;
        bool pauseHandler;
    };
    // The flag serves two checks, whether a handler exists and whether IsGameLevel accepts the
    // name, so the two have to agree. The transition scene counts as a level.
    const Case cases[] = {{"Logo", false},   {"TarnSplash", false}, {"OmbrikSplash", false}, {"MainMenu", false}, {"GameWonScene", false},
                          {"TransitionScene", true}, {"HQ", true},  {"HUB", true},           {"Level2", true}};
    Build();
    for (const Case& c : cases) {
        // Ends the previous run, whose managers are kept across loads and would otherwise satisfy
        // the checks for this scene.
        Restart();
        Start(c.scene);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr) << c.scene;
        EXPECT_TRUE(gm->Object().IsKeptAcrossLoads()) << c.scene;
        EXPECT_NE(QuestManager::Instance(), nullptr) << c.scene;
        EXPECT_NE(InputManager::Instance(), nullptr) << c.scene;
        EXPECT_NE(inputmap::InputMappingManager::Instance(), nullptr) << c.scene;
        EXPECT_EQ(Count<PauseMenuHandler>(), c.pauseHandler ? 1u : 0u) << c.scene;
        EXPECT_EQ(ManagersLoader::IsGameLevel(c.scene), c.pauseHandler) << c.scene;
    }
}

TEST_F(ManagersLoaderTest, LaterBootstrapsFindTheLiveManagersAndThePauseHandlerGoesWithItsScene) {
    Start("Level1");
    GameManager* gm = GameManager::Instance();
    // By id: the next scene's handler may well be allocated where the first one was.
    const uint64_t firstHandler = engine::FindObjectOfType<PauseMenuHandler>()->InstanceId();
    // Goes through a scene without a pause handler between two that have one, while the other
    // managers must stay the same single objects throughout.
    for (const char* next : {"HUB", "MainMenu", "Level3"}) {
        engine::Scenes::Load(next);
        Frame(2);
        EXPECT_EQ(GameManager::Instance(), gm) << next;
        EXPECT_EQ(Count<GameManager>(), 1u) << next;
        EXPECT_EQ(Count<inputmap::InputMappingManager>(), 1u) << next;
    }
    // One, not three: the handlers of Level1 and HUB went with their scenes, and the one found
    // here has an id of its own.
    EXPECT_EQ(Count<PauseMenuHandler>(), 1u);
    EXPECT_NE(engine::FindObjectOfType<PauseMenuHandler>()->InstanceId(), firstHandler);
    EXPECT_FALSE(engine::FindObjectOfType<PauseMenuHandler>()->Object().IsKeptAcrossLoads());
}

TEST_F(ManagersLoaderTest, TheFrameRateOverlayIsMadeOnceWhenAsked) {
    std::string bootstrap = gametest::BOOTSTRAP;
    // Replacing zero characters inserts the new field in front of an existing one. If that key
    // were missing from the template, find would give npos and replace would throw, so the test
    // cannot run on unchanged text by mistake.
    bootstrap.replace(bootstrap.find("\"_fpsCounterTemplate\""), 0, "\"_showFpsCounter\": true, ");
    content_.Write("templates/Bootstrap.json", bootstrap);
    Start("MainMenu");
    EXPECT_EQ(Count<fpscounter::FpsCounter>(), 1u);
    // The second scene asks for the overlay again through the same template and has to find the
    // one that is already there.
    engine::Scenes::Load("HUB");
    Frame(2);
    EXPECT_EQ(Count<fpscounter::FpsCounter>(), 1u);
}

TEST_F(ManagersLoaderTest, InMenuFollowsTheMainMenuSceneOrTheFlag) {
    Start("MainMenu");
    EXPECT_TRUE(Gm().IsInMenu());
    Gm().SetIsInMenu(false);
    EXPECT_TRUE(Gm().IsInMenu());  // the main menu counts whatever the flag says

    engine::Scenes::Load("HUB");
    Frame(2);
    // The flag set to false in the main menu shows its effect only here, where the scene's name no
    // longer decides.
    EXPECT_FALSE(Gm().IsInMenu());
    Gm().SetIsInMenu(true);
    EXPECT_TRUE(Gm().IsInMenu());
    // Handing control back does more than clear the flag: the cursor is hidden and locked too, as
    // the last two checks show.
    Panels().EnablePlayerInput();  // the panels manager clears it when handing control back
    EXPECT_FALSE(Gm().IsInMenu());
    EXPECT_FALSE(engine::Cursor::Visible());
    EXPECT_EQ(engine::Cursor::LockMode(), engine::CursorLockMode::Locked);
}

TEST_F(ManagersLoaderTest, WakeAppliesTheStartUpSettingsAndAnswersLowMemory) {
    content_.Write("render/Low.pipeline.json", R"({"hdr": false, "renderScale": 0.5})");
    std::string managers = gametest::MANAGERS;
    // Inserted in the same way as a field ahead of an existing key, and written before Start,
    // since the manager takes the asset when it wakes.
    managers.replace(managers.find("\"_gameSetup\""), 0, "\"_mobileLowRenderAsset\": \"render/Low.pipeline.json\", ");
    content_.Write("templates/Managers.json", managers);
    // A known value, so that the 1 below must have been set by the start.
    engine::Textures::SetGlobalMipmapLimit(0);
    Start("Level1");
    EXPECT_EQ(engine::Textures::GlobalMipmapLimit(), 1);
    EXPECT_EQ(engine::RenderPipeline::Active(), Gm().MobileLowRenderAsset());
    // The comparison above would also hold for two null assets; this rules that out.
    ASSERT_TRUE(Gm().MobileLowRenderAsset());

    // An asset nothing holds any more goes when memory runs low.
    content_.Write("templates/Loose.json", R"({"root": {"name": "Loose"}})");
    std::string error;
    // Only a weak pointer is kept. The shared one returned by Load ends with this statement, so
    // the asset is alive on the next line only because the asset store still holds it.
    std::weak_ptr<engine::Template> loose = engine::Assets::Load<engine::Template>("templates/Loose.json", error);
    ASSERT_FALSE(loose.expired()) << error;
    engine::Platform::LowMemory().Raise();
    EXPECT_TRUE(loose.expired());
    // The active pipeline and the mipmap limit are global, so they are put back for later tests.
    engine::RenderPipeline::SetActive(nullptr);
    engine::Textures::SetGlobalMipmapLimit(0);
}

}  // namespace
