#pragma once
// The image counterpart of the layout switcher: gives the image on its object the sprite of the
// device in hand (DeviceEntry), or makes the image invisible when that device's sprite is empty
// rather than show a wrong icon.
//
// It removes its own object as soon as it wakes: the object, its image and its children are
// gone from the next frame on. Until then (one frame) it behaves like the layout switcher: it is
// set up and applies the current device when it is enabled, follows UiLayoutChange, and stops
// listening when destroyed. A prompt icon that should stay on screen is a layout switcher over
// per-device images instead.
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
class Texture;
}  // namespace engine

namespace game {

class ControllerIconSwitcher : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ControllerIconSwitcher>& t);

    void Initialize();
    void OnControllerChange();
    void SetControllerIcon();

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    std::shared_ptr<engine::Texture> _ps4ControllerSprite;
    std::shared_ptr<engine::Texture> _xboxControllerSprite;
    std::shared_ptr<engine::Texture> _keyboardControllerSprite;
    engine::Ref<engine::Image> _controllerIconimage;
    bool _initialized = false;
};

}  // namespace game
