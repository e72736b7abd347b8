/*
 * Fills the gaps when a scene wakes: each shared object is created from its template only if that
 * template is set and no instance is found. The managers and the frame counter are then marked to
 * survive scene loads. The pause menu and the input manager are created without that mark here.
 */
#include "game/core/ManagersLoader.h"

#include "engine/content/Reflection.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/ui/panels/PauseMenuHandler.h"
#include "packages/fpscounter/FpsCounter.h"
#include "packages/inputmap/InputMappingManager.h"

namespace game {

void ManagersLoader::Reflect(engine::TypeBuilder<ManagersLoader>& t) {
    t.Field("_managersTemplate", &ManagersLoader::_managersTemplate)
        .Field("_showFpsCounter", &ManagersLoader::_showFpsCounter)
        .Field("_fpsCounterTemplate", &ManagersLoader::_fpsCounterTemplate)
        .Field("_pauseMenuTemplate", &ManagersLoader::_pauseMenuTemplate)
        .Field("_inputManagerTemplate", &ManagersLoader::_inputManagerTemplate);
}

// The names are compared exactly, case included. A new menu or splash scene has to be added here,
// or it counts as a level and can get a pause menu.
bool ManagersLoader::IsGameLevel(std::string_view scene) {
    return scene != "Logo" && scene != "TarnSplash" && scene != "OmbrikSplash" && scene != "MainMenu" && scene != "GameWonScene";
}

void ManagersLoader::OnWake() {
    GameManager* gm = GameManager::Instance();
    if (!gm && _managersTemplate) {
        engine::SceneObject* managers = engine::Instantiate(*_managersTemplate);
        gm = managers->GetComponentInChildren<GameManager>(true);
    }
    // Also reached when the manager already existed, so one placed directly in a scene is kept as
    // well. With neither an instance nor a template, gm is null and the step is skipped.
    if (gm) engine::KeepAcrossLoads(&gm->Object());

    if (_showFpsCounter && _fpsCounterTemplate && !engine::FindObjectOfType<fpscounter::FpsCounter>(true)) {
        engine::SceneObject* overlay = engine::Instantiate(*_fpsCounterTemplate);
        engine::KeepAcrossLoads(overlay);
    }

    if (_pauseMenuTemplate && IsGameLevel(engine::Scenes::ActiveScene().name) && !engine::FindObjectOfType<PauseMenuHandler>(true)) {
        engine::Instantiate(*_pauseMenuTemplate);
    }

    if (_inputManagerTemplate && !inputmap::InputMappingManager::Instance()) engine::Instantiate(*_inputManagerTemplate);
}

}  // namespace game
