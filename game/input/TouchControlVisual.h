#pragma once
// What an on-screen control looks like while a finger holds it: its picture lights up, and the
// movement stick's knob follows the stick's value within the base ring. Purely visual: the
// control itself (a TouchJoystick, TouchButton or TouchLookPad on the same object) does the work.
//
// Updated in the late frame, after the controls have read this frame's fingers.
#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
class RectLayout;
}  // namespace engine
namespace character {
class TouchJoystick;
class TouchRegion;
}

namespace game {

class TouchControlVisual : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TouchControlVisual>& t);

protected:
    void OnWake() override;
    void OnLateFrame() override;
    void OnDisabled() override;

private:
    void Show(bool pressed, float x, float y);

    engine::Ref<engine::Image> _image;       // tinted; empty: the image on this object
    engine::Color _releasedColor{1.0f, 1.0f, 1.0f, 0.7f};
    engine::Color _pressedColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::RectLayout> _knob;  // the stick's knob, centred at rest
    float _knobTravel = 50.0f;              // canvas units from the centre at full deflection
    engine::Ref<character::TouchRegion> _control;
    engine::Ref<character::TouchJoystick> _stick;  // the same control when it is a stick
};

}  // namespace game
