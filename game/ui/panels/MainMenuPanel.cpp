#include "game/ui/panels/MainMenuPanel.h"

#include "engine/content/Reflection.h"
#include "engine/core/Preferences.h"
#include "engine/input/Platform.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace game {

void MainMenuPanel::Reflect(engine::TypeBuilder<MainMenuPanel>& t) {
    t.Inherit<Panel>()
        .Field("_continueGameButton", &MainMenuPanel::_continueGameButton)
        .Field("_startGameButton", &MainMenuPanel::_startGameButton)
        .Field("_exitGameButton", &MainMenuPanel::_exitGameButton)
        .Method("ContinueGameButtonClicked", &MainMenuPanel::ContinueGameButtonClicked)
        .Method("OnStartGameButtonClicked", &MainMenuPanel::OnStartGameButtonClicked)
        .Method("OnExitGameButtonClicked", &MainMenuPanel::OnExitGameButtonClicked);
}

void MainMenuPanel::OnWake() {
    Panel::OnWake();
    if (engine::Button* b = _continueGameButton.Get()) b->onClick.AddListener(this, &MainMenuPanel::ContinueGameButtonClicked);
    if (engine::Button* b = _startGameButton.Get()) b->onClick.AddListener(this, &MainMenuPanel::OnStartGameButtonClicked);
    if (engine::Button* b = _exitGameButton.Get()) b->onClick.AddListener(this, &MainMenuPanel::OnExitGameButtonClicked);
}

void MainMenuPanel::OnEnabled() {
    Panel::OnEnabled();
    // Continue only makes sense once a level was completed.
    if (engine::Button* b = _continueGameButton.Get())
        b->Object().SetActive(engine::Preferences::HasKey(GameManager::LEVEL_PROGRESS_SAVE_TAG));
}

void MainMenuPanel::ContinueGameButtonClicked() {
    if (GameManager* gm = GameManager::Instance()) gm->ContinueGame();
}

void MainMenuPanel::OnStartGameButtonClicked() {
    if (GameManager* gm = GameManager::Instance()) gm->StartGame();
}

void MainMenuPanel::OnExitGameButtonClicked() { engine::Platform::RequestQuit(); }

}  // namespace game
