#include "game/gameplay/PlayerKillVolume.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/CharacterHealthPointer.h"
#include "packages/character/CharacterHealth.h"

namespace game {

void PlayerKillVolume::OnBodyEnter(engine::Collider& other) {
    auto* pointer = other.Object().GetComponent<CharacterHealthPointer>();
    if (!pointer) return;
    // The death happens where the character is: what follows it (a dropped item, a sound) must
    // not land at the world's origin.
    if (character::CharacterHealth* health = pointer->CharHealth())
        health->ImmediateDeath(health->GetTransform().Position(), engine::Vector3::Zero(), nullptr);
}

}  // namespace game
