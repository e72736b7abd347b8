#pragma once
// The screen after the player's death: try the level again, or back to the main menu. The level
// keeps running behind it.
#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
}  // namespace engine

namespace game {

class DeathScreenPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<DeathScreenPanel>& t);

protected:
    void OnWake() override;

private:
    void Restart();
    void BackToMainMenu();

    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::Button> _backToMainMenuButton;
};

}  // namespace game
