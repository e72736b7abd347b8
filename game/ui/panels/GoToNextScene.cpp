/*
 * Turns two digit keys into next and previous level requests on the level loader, and exists only
 * in a debug build.
 */
#include "game/ui/panels/GoToNextScene.h"

#include "engine/input/InputDevices.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"

namespace game {

void GoToNextScene::OnWake() {
    if (!GameManager::DebugBuild()) engine::Destroy(this);
}

void GoToNextScene::OnFrame() {
    // Removal may still be pending after OnWake asks for it, so key presses are ignored until
    // then.
    if (IsDestroying()) return;
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) return;
    if (engine::InputDevices::GetKeyDown(engine::Key::Alpha1)) {
        loader->LoadNextLevel();
    } else if (engine::InputDevices::GetKeyDown(engine::Key::Alpha2)) {
        loader->LoadPrevLevel();
    }
}

}  // namespace game
