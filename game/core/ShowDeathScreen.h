#pragma once
// On the player character, beside its locomotion: the death ability starting (or stopping)
// shows the lose screen. Neither the time scale nor the cursor changes here.
#include "engine/scene/Behaviour.h"

namespace character {
class Ability;
}

namespace game {

class ShowDeathScreen : public engine::Behaviour {
public:
    void OnAbilityActivated(character::Ability* ability, bool active);

protected:
    void OnWake() override;
};

}  // namespace game
