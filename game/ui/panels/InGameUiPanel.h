#pragma once
// The HUD during play: the quest line, the on-screen pause button, and the Pause action (Escape,
// P, the pad's start button) that asks for the pause. Hidden while any other panel is shown, so
// the Pause action works only during play.
#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class InGameUiPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<InGameUiPanel>& t);

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    engine::Ref<engine::SceneObject> _questPanel;
};

}  // namespace game
