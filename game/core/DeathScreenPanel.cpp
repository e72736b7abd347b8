/*
 * Connects the death screen's two buttons to GameManager. Waking adds the listeners, and each
 * click looks up the manager afresh, doing nothing when there is no instance.
 */
#include "game/core/DeathScreenPanel.h"

#include "engine/content/Reflection.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace game {

void DeathScreenPanel::Reflect(engine::TypeBuilder<DeathScreenPanel>& t) {
    t.Inherit<Panel>()
        .Field("_restartButton", &DeathScreenPanel::_restartButton)
        .Field("_backToMainMenuButton", &DeathScreenPanel::_backToMainMenuButton);
}

void DeathScreenPanel::OnWake() {
    // This override replaces the base version, so Panel's own wake-up has to be called explicitly.
    Panel::OnWake();
    if (engine::Button* b = _restartButton.Get()) b->onClick.AddListener(this, &DeathScreenPanel::Restart);
    if (engine::Button* b = _backToMainMenuButton.Get()) b->onClick.AddListener(this, &DeathScreenPanel::BackToMainMenu);
}

void DeathScreenPanel::Restart() {
    if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
}

void DeathScreenPanel::BackToMainMenu() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadMainMenuScene();
}

}  // namespace game
