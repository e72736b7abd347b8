#pragma once
// The main menu: new game, and continue from the saved level (shown only once a level was completed).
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

    // The main menu selects nothing by itself when shown.
    engine::Selectable* FirstSelectedUi() const override { return nullptr; }

    void ContinueGameButtonClicked();
    void OnStartGameButtonClicked();
    void OnExitGameButtonClicked();

protected:
    void OnWake() override;
    void OnEnabled() override;

private:
    engine::Ref<engine::Button> _continueGameButton;
    engine::Ref<engine::Button> _startGameButton;
    engine::Ref<engine::Button> _exitGameButton;
};

}  // namespace game
