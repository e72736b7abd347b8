/*
 * Listens to the locomotion on its own object and asks the panels manager for the lose screen when
 * the ability reported is a death ability.
 */
#include "game/core/ShowDeathScreen.h"

#include "game/ui/panels/PanelsManager.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/DieAbility.h"

namespace game {

void ShowDeathScreen::OnWake() {
    if (auto* locomotion = Object().GetComponent<character::CharacterLocomotion>())
        locomotion->onAbilityActive.AddListener(this, &ShowDeathScreen::OnAbilityActivated);
}

void ShowDeathScreen::OnAbilityActivated(character::Ability* ability, bool) {
    // The cast also accepts classes derived from DieAbility, and other abilities fall through
    // without effect.
    if (ability && dynamic_cast<character::DieAbility*>(ability)) {
        if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::LoseScreen);
    }
}

}  // namespace game
