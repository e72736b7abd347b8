#pragma once
// Clicks its button when an input action is pressed: a prompt's button ("B Back", "Q" on a tab
// bar) answers to the key or pad button it shows as well as to a tap or click.
//
// The click callbacks run whether or not the button is interactable, selected or visible; what
// decides is the action alone, read once per frame while the listener is enabled. An action
// identifier of -1 (the default) names no action, and the listener then never clicks.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
}  // namespace engine

namespace game {

class UIInputListener : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<UIInputListener>& t);

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    int _inputButton = -1;
    engine::Ref<engine::Button> _button;
};

}  // namespace game
