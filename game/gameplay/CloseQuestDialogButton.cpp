/*
 * Offers one click handler, found by its reflected name, that swaps the dialog for the HUD panel
 * and then raises the quest event.
 */
#include "game/gameplay/CloseQuestDialogButton.h"

#include "engine/content/Reflection.h"
#include "game/core/EventManager.h"
#include "game/ui/panels/PanelsManager.h"

namespace game {

void CloseQuestDialogButton::Reflect(engine::TypeBuilder<CloseQuestDialogButton>& t) {
    t.Method("CloseQuestDialog", &CloseQuestDialogButton::CloseQuestDialog);
}

void CloseQuestDialogButton::CloseQuestDialog() {
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::IngameUi);
    // Raised even without a panels manager.
    EventManager::Trigger(Events::HqQuestAccepted);
}

}  // namespace game
