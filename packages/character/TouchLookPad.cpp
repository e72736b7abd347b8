#include "packages/character/TouchLookPad.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "packages/character/TouchControlFeed.h"
#include "packages/inputmap/LookSmoothing.h"

namespace character {

void TouchLookPad::Reflect(engine::TypeBuilder<TouchLookPad>& t) {
    t.Field("rectPosition", &TouchLookPad::rectPosition)
        .Field("rectSize", &TouchLookPad::rectSize)
        .Field("dragFactor", &TouchLookPad::dragFactor)
        .Field("damping", &TouchLookPad::damping)
        .Field("activeDrag", &TouchLookPad::activeDrag)
        .Field("lookXAxis", &TouchLookPad::lookXAxis)
        .Field("lookYAxis", &TouchLookPad::lookYAxis);
}

float TouchLookPad::LookX(bool invert, float cameraSensitivity) const {
    return inputmap::TouchLookAxis(IsPressed(), _delta.x, invert, cameraSensitivity);
}

float TouchLookPad::LookY(bool invert, float cameraSensitivity) const {
    return inputmap::TouchLookAxis(IsPressed(), _delta.y, invert, cameraSensitivity);
}

void TouchLookPad::Process(const std::vector<TouchPointer>& pointers, float deltaTime) {
    const ScreenRect rect = Rect();
    bool dragged = false;
    if (_pointer) {
        TouchPointer p;
        if (!TouchPointers::Find(pointers, *_pointer, p) || p.Ends()) {
            _pointer.reset();
        } else if ((p.delta.x != 0.0f || p.delta.y != 0.0f) && (activeDrag || rect.Contains(p.position))) {
            _delta = p.delta * dragFactor;
            dragged = true;
        }
    }
    if (!_pointer) {
        for (const TouchPointer& p : pointers) {
            if (p.phase == engine::TouchPhase::Began && rect.Contains(p.position)) {
                _pointer = p.id;
                _delta = {};
                dragged = true;  // a fresh touch starts at rest
                break;
            }
        }
    }
    if (!_pointer) {
        _delta = {};
    } else if (!dragged) {
        const float keep = damping <= 0.0f ? 0.0f : std::pow(std::min(damping, 1.0f), deltaTime * 60.0f);
        _delta = _delta * keep;
    }
    Feed();
}

void TouchLookPad::OnFrame() {
    TouchPointers::Gather(_pointers);
    Process(_pointers, engine::Time::UnscaledDeltaTime());
}

void TouchLookPad::OnDisabled() {
    _pointer.reset();
    _delta = {};
    Feed();
}

void TouchLookPad::Feed() const {
    const bool pressed = IsPressed();
    TouchControlFeed::SetAxis(lookXAxis, pressed ? _delta.x : 0.0f);
    TouchControlFeed::SetAxis(lookYAxis, pressed ? _delta.y : 0.0f);
}

}  // namespace character
