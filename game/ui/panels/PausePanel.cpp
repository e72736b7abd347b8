/*
 * Wires the pause screen's buttons on waking and turns each click into a request to another part:
 * the event bus for resuming, the game manager for restarting or leaving, the panels manager for
 * the sub-screens. Nothing is paused or resumed here; Continue and Cancel both raise UnPauseGame
 * and leave the rest to its listener.
 */
#include "game/ui/panels/PausePanel.h"

#include "engine/content/Reflection.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/input/InputManager.h"
#include "game/ui/panels/PanelsManager.h"
#include "packages/inputmap/Actions.h"

namespace game {

void PausePanel::Reflect(engine::TypeBuilder<PausePanel>& t) {
    t.Inherit<Panel>()
        .Field("_continueButton", &PausePanel::_continueButton)
        .Field("_restartButton", &PausePanel::_restartButton)
        .Field("_howToPlayButton", &PausePanel::_howToPlayButton)
        .Field("_optionsButton", &PausePanel::_optionsButton)
        .Field("_backToMainMenuButton", &PausePanel::_backToMainMenuButton);
}

void PausePanel::OnWake() {
    Panel::OnWake();
    auto connect = [this](engine::Ref<engine::Button>& button, void (PausePanel::*method)()) {
        // A button left unset in content is skipped, so the other buttons still work.
        if (engine::Button* b = button.Get()) b->onClick.AddListener(this, method);
    };
    connect(_continueButton, &PausePanel::Continue);
    connect(_restartButton, &PausePanel::Restart);
    connect(_optionsButton, &PausePanel::Options);
    connect(_howToPlayButton, &PausePanel::HowToPlay);
    connect(_backToMainMenuButton, &PausePanel::BackToMainMenu);
}

void PausePanel::Continue() { EventManager::Trigger(Events::UnPauseGame); }

void PausePanel::Restart() {
    if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
}

void PausePanel::Options() {
    // This panel is hidden by the switch, but no UnPauseGame is raised, so the game stays paused.
    if (PanelsManager* p = PanelsManager::Instance()) p->ShowPanel(Panels::Options);
}

void PausePanel::HowToPlay() {
    if (PanelsManager* p = PanelsManager::Instance()) p->ShowPanel(Panels::HowToPlay);
}

void PausePanel::BackToMainMenu() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadMainMenuScene();
}

void PausePanel::OnFrame() {
    // Without this return, one Escape press could pause and unpause within the same frame.
    if (ShownThisFrame()) return;
    if (InputManager::Input().GetButtonDown(inputmap::Actions::Cancel)) EventManager::Trigger(Events::UnPauseGame);
}

}  // namespace game
