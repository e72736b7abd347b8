#include "game/ui/panels/InGameUiPanel.h"

#include "engine/content/Reflection.h"
#include "game/core/EventManager.h"
#include "game/gameplay/QuestManager.h"
#include "game/input/InputManager.h"
#include "packages/inputmap/Actions.h"

namespace game {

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

}  // namespace game
