/*
 * Exposes PasueGame to content under that exact string and answers it by raising PauseGame on the
 * event bus.
 */
#include "game/ui/panels/PauseGameButton.h"

#include "engine/content/Reflection.h"
#include "game/core/EventManager.h"

namespace game {

void PauseGameButton::Reflect(engine::TypeBuilder<PauseGameButton>& t) { t.Method("PasueGame", &PauseGameButton::PasueGame); }

void PauseGameButton::PasueGame() { EventManager::Trigger(Events::PauseGame); }

}  // namespace game
