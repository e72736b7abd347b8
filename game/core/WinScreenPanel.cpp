/*
 * Wires the two buttons of the level-complete screen to their actions when the panel wakes. Both
 * actions first put time back to normal speed, then pass the work to the game manager or the level
 * loader.
 */
#include "game/core/WinScreenPanel.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"

namespace game {

void WinScreenPanel::Reflect(engine::TypeBuilder<WinScreenPanel>& t) {
    t.Inherit<Panel>().Field("_restartButton", &WinScreenPanel::_restartButton).Field("_nextlevel", &WinScreenPanel::_nextlevel);
}

void WinScreenPanel::OnWake() {
    Panel::OnWake();
    if (engine::Button* b = _restartButton.Get()) b->onClick.AddListener(this, &WinScreenPanel::Restart);
    if (engine::Button* b = _nextlevel.Get()) b->onClick.AddListener(this, &WinScreenPanel::NextLevel);
}

void WinScreenPanel::Restart() {
    // The time scale is global, so without this the restarted level would run nearly frozen.
    engine::Time::SetTimeScale(1.0f);
    if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
}

void WinScreenPanel::NextLevel() {
    engine::Time::SetTimeScale(1.0f);
    // Counted before the load is requested, so the hub comes up with the advanced level number.
    if (GameManager* gm = GameManager::Instance()) gm->IncreamentCurrentLevel();
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadLevel(GameManager::CITY_HUB_LEVEL_INDEX);
}

}  // namespace game
