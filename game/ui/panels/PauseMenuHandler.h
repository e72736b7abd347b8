#pragma once
// One per game-level scene (the bootstrap makes it): hears the bus's pause events and does the
// pausing. PauseGame freezes the game through the time scale, shows the pause panel and mutes
// the in-game audio, once; every UnPauseGame undoes all three, paused or not (each load through
// the level loader raises it first).
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PauseMenuHandler : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PauseMenuHandler>& t);
    void ShowPauseMenu();
    void HidePauseMenu();
    bool IsPauseMenuShown() const { return _pauseMenuShown; }

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    bool _pauseMenuShown = false;
};

}  // namespace game
