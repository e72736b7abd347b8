/*
 * Turns the tracked finger's offset from a centre into a stick value and writes it to two
 * controller axes. The centre is chosen when contact begins and kept until the next one.
 */
#include "packages/character/TouchJoystick.h"

#include "engine/content/Reflection.h"
#include "packages/character/TouchControlFeed.h"

namespace character {

void TouchJoystick::Reflect(engine::TypeBuilder<TouchJoystick>& t) {
    t.Inherit<TouchRegion>()
        .Field("radius", &TouchJoystick::radius)
        .Field("fixedCentre", &TouchJoystick::fixedCentre)
        .Field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .Field("verticalAxis", &TouchJoystick::verticalAxis);
}

void TouchJoystick::Process(const std::vector<TouchPointer>& pointers) {
    TouchPointer finger;
    const Contact contact = Track(pointers, finger);
    if (contact == Contact::Began) _centre = fixedCentre ? Rect().CentrePixels() : finger.position;
    if (contact == Contact::None) {
        _value = {};
    } else {
        // The divisor is at least 1, so a zero or negative radius cannot break the division. With
        // a radius of 80, an offset of 40 pixels gives 0.5 and one of 120 is cut to 1.
        const float r = radius > 1.0f ? radius : 1.0f;
        _value = engine::Vector2::ClampMagnitude((finger.position - _centre) / r, 1.0f);
    }
    Feed();
}

void TouchJoystick::OnFrame() { Process(GatherPointers()); }

void TouchJoystick::OnDisabled() {
    Release();
    // Feeds zeros so that the axes do not keep the last push.
    _value = {};
    Feed();
}

void TouchJoystick::Feed() const {
    TouchControlFeed::SetAxis(horizontalAxis, _value.x);
    TouchControlFeed::SetAxis(verticalAxis, _value.y);
}

}  // namespace character
