/*
 * Answers debug clicks by handing each one to the level loader or the game manager, both looked up
 * at the time of the click and skipped when absent. Stepping and opening by name go to the loader,
 * whereas SkipLevel picks a game manager call from the active scene's name. The methods are
 * reflected so that content can bind them.
 */
#include "game/ui/panels/SceneNavButton.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"

namespace game {

void SceneNavButton::Reflect(engine::TypeBuilder<SceneNavButton>& t) {
    t.Method("LoadNextLevel", &SceneNavButton::LoadNextLevel)
        .Method("LoadPrevLevel", &SceneNavButton::LoadPrevLevel)
        .Method("SkipLevel", &SceneNavButton::SkipLevel)
        .Method("LoadScene", &SceneNavButton::LoadScene);
}

void SceneNavButton::OnWake() {
    // Destroys the whole object and not just this component, so the visible button goes with it.
    if (!GameManager::DebugBuild()) engine::Destroy(&Object());
}

void SceneNavButton::LoadNextLevel() {
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadNextLevel();
}

void SceneNavButton::LoadPrevLevel() {
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadPrevLevel();
}

void SceneNavButton::SkipLevel() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const std::string& scene = engine::Scenes::ActiveScene().name;
    if (scene == "HQ") {
        gm->LoadHubLevel();
    } else if (scene == "HUB") {
        gm->LoadLevel(gm->CurrentLevel());
    } else {
        gm->RegisterLevelCompleted();
    }
}

void SceneNavButton::LoadScene(const std::string& sceneName) {
    const int index = engine::Scenes::BuildIndexOf(sceneName);
    // An unknown name comes back as a negative index, which must not reach the loader.
    if (index < 0) {
        engine::Log::Warning("no scene \"" + sceneName + "\" in the build list", Object().Path());
        return;
    }
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadLevel(index);
}

}  // namespace game
