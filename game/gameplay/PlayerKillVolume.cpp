#include "game/gameplay/PlayerKillVolume.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/CharacterHealthPointer.h"
#include "packages/character/CharacterHealth.h"

namespace game {

void PlayerKillVolume::OnBodyEnter(engine::Collider& other) {
    auto* pointer = other.Object().GetComponent<CharacterHealthPointer>();
    if (!pointer) return;
    if (character::CharacterHealth* health = pointer->CharHealth())
        health->ImmediateDeath(engine::Vector3::Zero(), engine::Vector3::Zero(), nullptr);
}

}  // namespace game
