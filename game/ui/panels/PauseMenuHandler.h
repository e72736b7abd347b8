#pragma once
// Pausing: the handler freezes and un-freezes the game on the bus's pause events; the pause panel
// and the HUD ask for them; a development helper steps through the build's scenes.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
}  // namespace engine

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

class PausePanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<PausePanel>& t);

    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::Button> _howToPlayButton;
    engine::Ref<engine::Button> _optionsButton;
    engine::Ref<engine::Button> _backToMainMenuButton;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    void Continue();
    void Restart();
    void Options();
    void HowToPlay();
    void BackToMainMenu();
};

class PauseGameButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PauseGameButton>& t);
    void PasueGame();
};

class InGameUiPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<InGameUiPanel>& t);
    engine::Ref<engine::SceneObject> _questPanel;

protected:
    void OnWake() override;
    void OnFrame() override;
};

class GoToNextScene : public engine::Behaviour {
protected:
    void OnFrame() override;
};

}  // namespace game
