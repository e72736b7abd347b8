/*
 * Copies the state of a touch control into its picture. OnWake finds the control on the same
 * object, OnLateFrame reads its press and stick value, and both they and OnDisabled go through
 * Show, the one place that writes the colour and the knob position.
 */
#include "game/input/TouchControlVisual.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "packages/character/TouchJoystick.h"
#include "packages/character/TouchRegion.h"

namespace game {

void TouchControlVisual::Reflect(engine::TypeBuilder<TouchControlVisual>& t) {
    t.Field("_image", &TouchControlVisual::_image)
        .Field("_releasedColor", &TouchControlVisual::_releasedColor)
        .Field("_pressedColor", &TouchControlVisual::_pressedColor)
        .Field("_knob", &TouchControlVisual::_knob)
        .Field("_knobTravel", &TouchControlVisual::_knobTravel);
}

void TouchControlVisual::OnWake() {
    if (!_image) _image.Reset(Object().GetComponent<engine::Image>());
    _control.Reset(Object().GetComponent<character::TouchRegion>());
    // The cast gives null for a control that is not a stick; its value then stays zero in
    // OnLateFrame and any knob stays centred.
    _stick.Reset(dynamic_cast<character::TouchJoystick*>(_control.Get()));
    Show(false, 0.0f, 0.0f);
}

void TouchControlVisual::OnLateFrame() {
    const character::TouchRegion* control = _control.Get();
    // Without a control the picture keeps the rest state set in OnWake.
    if (!control) return;
    engine::Vector2 value{};
    if (const character::TouchJoystick* stick = _stick.Get()) value = stick->Value();
    Show(control->IsPressed(), value.x, value.y);
}

// Hidden with the HUD while a finger is down: back at rest when it shows again.
void TouchControlVisual::OnDisabled() { Show(false, 0.0f, 0.0f); }

// Either reference may be empty and is then skipped. With a travel of 50, a value of (0.5, 1) puts
// the knob at (25, -50): half way right and fully up.
void TouchControlVisual::Show(bool pressed, float x, float y) {
    if (engine::Image* image = _image.Get()) image->color = pressed ? _pressedColor : _releasedColor;
    // The stick's value points up for up; the canvas's y grows downwards.
    if (engine::RectLayout* knob = _knob.Get()) knob->anchoredPosition = {x * _knobTravel, -y * _knobTravel};
}

}  // namespace game
