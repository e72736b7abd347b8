#include "game/ui/panels/GoToNextScene.h"

#include "engine/input/InputDevices.h"
#include "engine/scene/Scenes.h"
#include "game/core/EventManager.h"

namespace game {

void GoToNextScene::OnFrame() {
    int target = -1;
    const int current = engine::Scenes::ActiveScene().buildIndex;
    const int last = engine::Scenes::SceneCount() - 1;
    if (engine::InputDevices::GetKeyDown(engine::Key::Alpha1)) {
        EventManager::Trigger(Events::UnPauseGame);
        target = current + 1 > last ? 0 : current + 1;
    } else if (engine::InputDevices::GetKeyDown(engine::Key::Alpha2)) {
        EventManager::Trigger(Events::UnPauseGame);
        target = current - 1 < 0 ? last : current - 1;
    }
    if (target >= 0) engine::Scenes::LoadAsync(target);  // switches as soon as it is ready
}

}  // namespace game
