#pragma once
// Marks the player's character, so that AI and effects can find it without knowing the scene.
#include "engine/scene/Behaviour.h"

namespace game {

class PlayerCharacter : public engine::Behaviour {
public:
    // Looked up on first use, and again once the cached one is gone (a new scene's player).
    static PlayerCharacter* Instance();
};

}  // namespace game
