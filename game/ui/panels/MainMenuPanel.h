#pragma once
// The main menu (panel MainMenu): continue, new game, the level list, options, how to play,
// credits and quit, each button connected in code when the menu wakes.
//
// Continue shows exactly when the game manager's CurrentSavedLevel is above 0: once a level has
// been completed, or in debug mode with more than one level. It is decided once, when the menu
// wakes (the first time the title screen gives way to it in a visit of the scene), so coming back
// from a sub-page never makes the button appear or vanish under the player's pointer.
#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
}  // namespace engine

namespace game {

class MainMenuPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<MainMenuPanel>& t);

    // The main menu selects nothing by itself when shown: the first step of navigation does.
    engine::Selectable* FirstSelectedUi() const override { return nullptr; }

    void ContinueGameButtonClicked();
    void OnStartGameButtonClicked();
    void OnOLevelsButtonClicked();
    void OnOptionsButtonClicked();
    void OnCreditsButtonClicked();
    void OnHowToPlayButtonClicked();
    void OnExitGameButtonClicked();

protected:
    void OnWake() override;

private:
    engine::Ref<engine::Button> _continueGameButton;
    engine::Ref<engine::Button> _startGameButton;
    engine::Ref<engine::Button> _levelsButton;
    engine::Ref<engine::Button> _optionsButton;
    engine::Ref<engine::Button> _howToPlayButton;
    engine::Ref<engine::Button> _creditsButton;
    engine::Ref<engine::Button> _exitGameButton;
};

}  // namespace game
