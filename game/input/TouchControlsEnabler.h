#pragma once
// Shows the on-screen touch controls (the movement stick, the look pad, the action buttons) only
// when the player plays by touch: on phones and tablets, or with touch play asked for on a
// desktop (--touch, where the mouse acts as a finger). Elsewhere they stay hidden, and the mouse
// and the right stick look as usual: while a look pad is live, look comes from it alone.
//
// It decides when it wakes, before the character's input looks for a look pad.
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

protected:
    void OnWake() override;

private:
    engine::Ref<engine::SceneObject> _touchControlsParent;
};

}  // namespace game
