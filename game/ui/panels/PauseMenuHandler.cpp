#include "game/ui/panels/PauseMenuHandler.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/QuestManager.h"
#include "game/input/InputManager.h"
#include "game/settings/SoundManager.h"
#include "game/ui/panels/PanelsManager.h"
#include "packages/inputmap/Actions.h"

namespace game {

// ---- PauseMenuHandler ----

void PauseMenuHandler::Reflect(engine::TypeBuilder<PauseMenuHandler>& t) {
    t.Field("_pauseMenuShown", &PauseMenuHandler::_pauseMenuShown)
        .Method("ShowPauseMenu", &PauseMenuHandler::ShowPauseMenu)
        .Method("HidePauseMenu", &PauseMenuHandler::HidePauseMenu);
}

void PauseMenuHandler::OnWake() {
    EventManager::StartListening(Events::PauseGame, this, &PauseMenuHandler::ShowPauseMenu);
    EventManager::StartListening(Events::UnPauseGame, this, &PauseMenuHandler::HidePauseMenu);
}

void PauseMenuHandler::OnDestroyed() {
    EventManager::StopListening(Events::PauseGame, this, &PauseMenuHandler::ShowPauseMenu);
    EventManager::StopListening(Events::UnPauseGame, this, &PauseMenuHandler::HidePauseMenu);
}

void PauseMenuHandler::ShowPauseMenu() {
    if (_pauseMenuShown) return;
    engine::Time::SetTimeScale(GameManager::PAUSED_TIME_SCALE);
    _pauseMenuShown = true;
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::PauseMenu);
    if (SoundManager* sound = SoundManager::Instance()) sound->MuteInGameAudio();
}

void PauseMenuHandler::HidePauseMenu() {
    engine::Time::SetTimeScale(1.0f);
    _pauseMenuShown = false;
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::IngameUi);
    if (SoundManager* sound = SoundManager::Instance()) sound->UnMuteInGameAudio();
}

// ---- PausePanel ----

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
    if (PanelsManager* p = PanelsManager::Instance()) p->ShowPanel(Panels::Options);
}

void PausePanel::HowToPlay() {
    if (PanelsManager* p = PanelsManager::Instance()) p->ShowPanel(Panels::HowToPlay);
}

void PausePanel::BackToMainMenu() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadMainMenuScene();
}

void PausePanel::OnFrame() {
    if (ShownThisFrame()) return;
    if (InputManager::Input().GetButtonDown(inputmap::Actions::Cancel)) EventManager::Trigger(Events::UnPauseGame);
}

// ---- PauseGameButton ----

void PauseGameButton::Reflect(engine::TypeBuilder<PauseGameButton>& t) { t.Method("PasueGame", &PauseGameButton::PasueGame); }

void PauseGameButton::PasueGame() { EventManager::Trigger(Events::PauseGame); }

// ---- InGameUiPanel ----

void InGameUiPanel::Reflect(engine::TypeBuilder<InGameUiPanel>& t) { t.Inherit<Panel>().Field("_questPanel", &InGameUiPanel::_questPanel); }

void InGameUiPanel::OnWake() {
    Panel::OnWake();
    if (QuestManager::Instance()) {
        if (engine::SceneObject* quest = _questPanel.Get()) quest->SetActive(true);
    }
}

void InGameUiPanel::OnFrame() {
    if (ShownThisFrame()) return;
    if (InputManager::Input().GetButtonDown(inputmap::Actions::Pause)) EventManager::Trigger(Events::PauseGame);
}

// ---- GoToNextScene ----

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
