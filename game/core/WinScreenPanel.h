#pragma once
// The screen after a completed level, shown by the game manager at a near-zero time scale:
// restart the level, or go on to the next one through the hub.
#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
}  // namespace engine

namespace game {

class WinScreenPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<WinScreenPanel>& t);

protected:
    void OnWake() override;

private:
    void Restart();
    void NextLevel();

    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::Button> _nextlevel;
};

}  // namespace game
