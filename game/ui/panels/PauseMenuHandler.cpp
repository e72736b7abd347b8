/*
 * Turns two bus events into calls on this handler, from the time it wakes until it is destroyed.
 * The one state kept between them is the shown flag: it lets the first PauseGame through and drops
 * repeats until HidePauseMenu clears it. The panel and sound managers are looked up on each call,
 * and a missing one just drops its part.
 */
#include "game/ui/panels/PauseMenuHandler.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/settings/SoundManager.h"
#include "game/ui/panels/PanelsManager.h"

namespace game {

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
    // Without this, a second PauseGame while Options is open would swap that screen back for the
    // pause panel.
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

}  // namespace game
