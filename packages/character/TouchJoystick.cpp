#include "packages/character/TouchJoystick.h"

#include "engine/content/Reflection.h"
#include "packages/character/TouchControlFeed.h"

namespace character {

void TouchJoystick::Reflect(engine::TypeBuilder<TouchJoystick>& t) {
    t.Field("rectPosition", &TouchJoystick::rectPosition)
        .Field("rectSize", &TouchJoystick::rectSize)
        .Field("radius", &TouchJoystick::radius)
        .Field("fixedCentre", &TouchJoystick::fixedCentre)
        .Field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .Field("verticalAxis", &TouchJoystick::verticalAxis);
}

void TouchJoystick::Process(const std::vector<TouchPointer>& pointers) {
    TouchPointer p;
    if (_pointer && (!TouchPointers::Find(pointers, *_pointer, p) || p.Ends())) _pointer.reset();
    if (!_pointer) {
        const ScreenRect rect = Rect();
        for (const TouchPointer& candidate : pointers) {
            if (candidate.phase == engine::TouchPhase::Began && rect.Contains(candidate.position)) {
                _pointer = candidate.id;
                _centre = fixedCentre ? rect.CentrePixels() : candidate.position;
                p = candidate;
                break;
            }
        }
    }
    if (_pointer) {
        const float r = radius > 1.0f ? radius : 1.0f;
        _value = engine::Vector2::ClampMagnitude((p.position - _centre) / r, 1.0f);
    } else {
        _value = {};
    }
    Feed();
}

void TouchJoystick::OnFrame() {
    TouchPointers::Gather(_pointers);
    Process(_pointers);
}

void TouchJoystick::OnDisabled() {
    _pointer.reset();
    _value = {};
    Feed();
}

void TouchJoystick::Feed() const {
    TouchControlFeed::SetAxis(horizontalAxis, _value.x);
    TouchControlFeed::SetAxis(verticalAxis, _value.y);
}

}  // namespace character
