#pragma once
// The pause screen: continue, restart, options, how to play, back to the main menu. Cancel
// (Escape, the pad's east button) continues too; the Cancel press that brought the panel up
// (Escape is also Pause) is not read again.
#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
}  // namespace engine

namespace game {

class PausePanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<PausePanel>& t);

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    void Continue();
    void Restart();
    void Options();
    void HowToPlay();
    void BackToMainMenu();

    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::Button> _howToPlayButton;
    engine::Ref<engine::Button> _optionsButton;
    engine::Ref<engine::Button> _backToMainMenuButton;
};

}  // namespace game
