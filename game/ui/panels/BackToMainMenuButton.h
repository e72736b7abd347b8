#pragma once
// The back button of a sub-page (level list, options, how to play, credits): in "MainMenu" it
// returns to the main menu, in any other scene to the pause panel (the game stays paused). Escape
// and the player's Cancel action press it while its object is active, except in the frame it
// became active: the press that brought the page up is not also the one that takes it away.
//
// `_backSound` plays on every way back (click, Escape, Cancel), so the button's own click sound is
// left empty.
#include <memory>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
}  // namespace engine

namespace game {

class BackToMainMenuButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<BackToMainMenuButton>& t);

    void BackToMainMenu();

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    std::shared_ptr<engine::AudioClip> _backSound;
    long long _enabledFrame = -1;
};

}  // namespace game
