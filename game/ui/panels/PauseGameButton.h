#pragma once
// On the HUD's on-screen pause button: its click only asks for the pause; the pause-menu handler
// does the pausing.
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PauseGameButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PauseGameButton>& t);
    void PasueGame();
};

}  // namespace game
