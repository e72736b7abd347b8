#pragma once
// The HUD during play: the quest line, the on-screen pause button, and the Pause action (Escape,
// P, the pad's start button) that asks for the pause. Hidden while any other panel is shown, so
// the Pause action works only during play.
//
// During play the movement and jump inputs are also the menu's (W and S, the left stick, Space
// and the pad's south button are navigation and submit too), so while the HUD is shown menu
// input does not reach the UI: walking would otherwise select the pause button and jumping
// press it. Hiding the HUD (a menu over the game, the end of the scene) gives it back to the UI. The HUD's button is pressed by touch or by a click. The cursor is locked for mouse
// look while the HUD is shown; holding the Unlock_Cursor action (Left Alt) frees it for a click.
#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class InGameUiPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<InGameUiPanel>& t);

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void UpdateCursor() override;

private:
    engine::Ref<engine::SceneObject> _questPanel;
};

}  // namespace game
