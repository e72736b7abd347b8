#pragma once
// A trigger volume that kills whatever character falls into it, through the health its
// collision shape points at: the player's death brings up the lose screen, a counted enemy's
// death counts as a cure.
#include "engine/scene/Behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerKillVolume : public engine::Behaviour {
public:
    void OnBodyEnter(engine::Collider& other) override;
};

}  // namespace game
