/*
 * Switches menu input off while the in-play screen is enabled and back on when it is disabled, and
 * turns the Pause action into a PauseGame event. Cursor state follows the Unlock_Cursor button,
 * read on its press and release.
 */
#include "game/ui/panels/InGameUiPanel.h"

#include "engine/content/Reflection.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
#include "game/gameplay/QuestManager.h"
#include "game/input/InputManager.h"
#include "packages/inputmap/Actions.h"
#include "packages/inputmap/InputMappingManager.h"

namespace game {

void InGameUiPanel::Reflect(engine::TypeBuilder<InGameUiPanel>& t) { t.Inherit<Panel>().Field("_questPanel", &InGameUiPanel::_questPanel); }

void InGameUiPanel::OnWake() {
    Panel::OnWake();
    if (QuestManager::Instance()) {
        if (engine::SceneObject* quest = _questPanel.Get()) quest->SetActive(true);
    }
}

void InGameUiPanel::OnEnabled() {
    Panel::OnEnabled();
    inputmap::InputMappingManager::SetUiSink(nullptr);
}

void InGameUiPanel::OnDisabled() { inputmap::InputMappingManager::SetUiSink(&engine::UiSystem::Get()); }

// Replaces the base rule, which would free the cursor as soon as the screen has a button that can
// be pressed.
void InGameUiPanel::UpdateCursor() {
    InputManager* im = InputManager::Instance();
    if (im) im->SetCursor(InputManager::Input().GetButton(inputmap::Actions::Unlock_Cursor));
}

void InGameUiPanel::OnFrame() {
    // The press that brought this screen up can still read as down in the same frame, and would
    // ask for the pause again at once.
    if (ShownThisFrame()) return;
    const inputmap::Player& input = InputManager::Input();
    if (input.GetButtonDown(inputmap::Actions::Unlock_Cursor) || input.GetButtonUp(inputmap::Actions::Unlock_Cursor)) UpdateCursor();
    if (input.GetButtonDown(inputmap::Actions::Pause)) EventManager::Trigger(Events::PauseGame);
}

}  // namespace game
