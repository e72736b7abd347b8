#pragma once
// Shows the on-screen touch controls (the movement stick, the look pad, the action buttons) when
// the player plays by touch: on phones and tablets, or with touch play asked for on a desktop
// (--touch, where the mouse acts as a finger). Elsewhere they stay hidden, and the mouse and the
// right stick look as usual: while a look pad shows, look comes from it alone.
//
// A touch player who picks up a gamepad gets the screen back: the controls hide while the pad is
// in hand, so the right stick looks, and come back with the next touch (UiLayoutChange). They are
// decided when the enabler wakes, before the character's input looks for a look pad; a character
// that found none because the controls were hidden then is given the pad when they show.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class TouchControlsEnabler : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TouchControlsEnabler>& t);

    // Shows or hides the controls for the device in hand.
    void UpdateControls();

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    // The on-screen controller whose controls feed the input maps' touch controller; the
    // controls themselves live under _touchControlsParent.
    engine::Ref<engine::SceneObject> _touchController;
    engine::Ref<engine::SceneObject> _touchControlsParent;
};

}  // namespace game
