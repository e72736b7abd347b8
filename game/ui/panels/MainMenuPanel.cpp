/*
 * Connects the main menu's buttons to their actions and decides whether Continue is offered.
 * Starting and continuing a game go to the game manager, the sub-pages go to the panels manager,
 * and quitting goes to the platform. Both managers are looked up at the moment of the click, so
 * the menu holds no reference to either, and a click does nothing while the one it needs is
 * absent.
 */
#include "game/ui/panels/MainMenuPanel.h"

#include "engine/content/Reflection.h"
#include "engine/input/Platform.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/ui/panels/PanelsManager.h"

namespace game {
namespace {

// Shared by the sub-page buttons. Which panels to hide is left to the manager, as nothing here
// hides the menu itself.
void ShowPanel(Panels panel) {
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(panel);
}

}  // namespace

// OnWake already connects these click methods in code. Binding one of them to its button in
// content as well would run it twice for a click.
void MainMenuPanel::Reflect(engine::TypeBuilder<MainMenuPanel>& t) {
    t.Inherit<Panel>()
        .Field("_continueGameButton", &MainMenuPanel::_continueGameButton)
        .Field("_startGameButton", &MainMenuPanel::_startGameButton)
        .Field("_levelsButton", &MainMenuPanel::_levelsButton)
        .Field("_optionsButton", &MainMenuPanel::_optionsButton)
        .Field("_howToPlayButton", &MainMenuPanel::_howToPlayButton)
        .Field("_creditsButton", &MainMenuPanel::_creditsButton)
        .Field("_exitGameButton", &MainMenuPanel::_exitGameButton)
        .Method("ContinueGameButtonClicked", &MainMenuPanel::ContinueGameButtonClicked)
        .Method("OnStartGameButtonClicked", &MainMenuPanel::OnStartGameButtonClicked)
        .Method("OnOLevelsButtonClicked", &MainMenuPanel::OnOLevelsButtonClicked)
        .Method("OnOptionsButtonClicked", &MainMenuPanel::OnOptionsButtonClicked)
        .Method("OnCreditsButtonClicked", &MainMenuPanel::OnCreditsButtonClicked)
        .Method("OnHowToPlayButtonClicked", &MainMenuPanel::OnHowToPlayButtonClicked)
        .Method("OnExitGameButtonClicked", &MainMenuPanel::OnExitGameButtonClicked);
}

// The base step comes first because it subscribes the panel to input device changes; without it
// the menu would not react when the player changes device.
void MainMenuPanel::OnWake() {
    Panel::OnWake();
    // Skips a button that is not set, so a menu laid out without one of them still wakes and
    // connects the rest.
    auto connect = [this](engine::Ref<engine::Button>& button, void (MainMenuPanel::*method)()) {
        if (engine::Button* b = button.Get()) b->onClick.AddListener(this, method);
    };
    connect(_continueGameButton, &MainMenuPanel::ContinueGameButtonClicked);
    connect(_startGameButton, &MainMenuPanel::OnStartGameButtonClicked);
    connect(_optionsButton, &MainMenuPanel::OnOptionsButtonClicked);
    connect(_levelsButton, &MainMenuPanel::OnOLevelsButtonClicked);
    connect(_creditsButton, &MainMenuPanel::OnCreditsButtonClicked);
    connect(_howToPlayButton, &MainMenuPanel::OnHowToPlayButtonClicked);
    connect(_exitGameButton, &MainMenuPanel::OnExitGameButtonClicked);

    if (engine::Button* b = _continueGameButton.Get()) {
        const GameManager* gm = GameManager::Instance();
        // A missing game manager hides the button too, since ContinueGameButtonClicked could do
        // nothing without one.
        b->Object().SetActive(gm && gm->CurrentSavedLevel() > 0);
    }
}

// Which level to continue from is the manager's decision; the saved level read in OnWake only
// controls whether the button is visible.
void MainMenuPanel::ContinueGameButtonClicked() {
    if (GameManager* gm = GameManager::Instance()) gm->ContinueGame();
}

void MainMenuPanel::OnStartGameButtonClicked() {
    if (GameManager* gm = GameManager::Instance()) gm->StartGame();
}

void MainMenuPanel::OnOLevelsButtonClicked() { ShowPanel(Panels::Levels); }
void MainMenuPanel::OnOptionsButtonClicked() { ShowPanel(Panels::Options); }
void MainMenuPanel::OnCreditsButtonClicked() { ShowPanel(Panels::Credits); }
void MainMenuPanel::OnHowToPlayButtonClicked() { ShowPanel(Panels::HowToPlay); }
// Needs neither manager, so quitting works even in a scene that has none.
void MainMenuPanel::OnExitGameButtonClicked() { engine::Platform::RequestQuit(); }

}  // namespace game
