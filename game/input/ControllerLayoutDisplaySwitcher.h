#pragma once
// Shows the one of its layouts (a controls diagram, a row of button prompts) that matches the
// device in hand: the PS-style pad's, the Xbox-style pad's or the keyboard's (DeviceEntry), and
// on a touch screen the touch layout where a designer gave one.
//
// It listens to the input manager's UiLayoutChange from the time it wakes until it is destroyed,
// also while it is disabled or its object is hidden, so a hidden prompt is already right when it
// shows; and each time it is enabled it applies the current device at once, without waiting for
// a notification. A switch leaves at most one layout switched on: every layout whose own flag is
// on is switched off first, hidden parent or not, and the chosen one is switched on.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace engine

namespace game {

class ControllerLayoutDisplaySwitcher : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ControllerLayoutDisplaySwitcher>& t);

    void Initialize();
    void OnControllerChange();
    // The same as OnControllerChange, for callback lists bound in content.
    void UpdateIconImage();
    void DisableAllLayouts();

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    engine::SceneObject* ChosenLayout() const;

    engine::Ref<engine::SceneObject> _ps4ControllerLayout;
    engine::Ref<engine::SceneObject> _xboxControllerLayout;
    engine::Ref<engine::SceneObject> _keyboardControllerLayout;
    bool _initialized = false;
    // Shown instead of the keyboard layout to a touch player; empty: touch players get the
    // keyboard layout.
    engine::Ref<engine::SceneObject> _touchControllerLayout;
};

}  // namespace game
