/*
 * Switches the player's gameplay input off while enabled and remembers which input it switched, so
 * that the same one is given back.
 */
#include "game/gameplay/HoldPlayerInput.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/PlayerCharacter.h"
#include "packages/character/CharacterInput.h"

namespace game {

void HoldPlayerInput::Reflect(engine::TypeBuilder<HoldPlayerInput>&) {}

void HoldPlayerInput::OnEnabled() { Hold(); }

// Second try, for a player that was not there on enabling; it does nothing if the hold already
// took.
void HoldPlayerInput::OnFirstFrame() { Hold(); }

void HoldPlayerInput::Hold() {
    if (_held) return;
    PlayerCharacter* player = PlayerCharacter::Instance();
    character::CharacterInput* input = player ? player->Object().GetComponent<character::CharacterInput>() : nullptr;
    if (!input) return;
    input->SetGameplayInput(false);
    _held.Reset(input);
}

void HoldPlayerInput::OnDisabled() {
    character::CharacterInput* input = _held.Get();
    // Cleared so that enabling again can take a new hold.
    _held.Reset();
    if (input) input->SetGameplayInput(true);
}

}  // namespace game
