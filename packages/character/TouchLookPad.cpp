/*
 * Turns finger movement on the region into a look amount that fades while the finger rests. The
 * stored amount has two outlets: Look applies the player's invert flags and sensitivity, while
 * Feed writes it to the controller axes without them.
 */
#include "packages/character/TouchLookPad.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "packages/character/TouchControlFeed.h"
#include "packages/inputmap/LookSmoothing.h"

namespace character {

void TouchLookPad::Reflect(engine::TypeBuilder<TouchLookPad>& t) {
    t.Inherit<TouchRegion>()
        .Field("dragFactor", &TouchLookPad::dragFactor)
        .Field("damping", &TouchLookPad::damping)
        .Field("activeDrag", &TouchLookPad::activeDrag)
        .Field("lookXAxis", &TouchLookPad::lookXAxis)
        .Field("lookYAxis", &TouchLookPad::lookYAxis);
}

engine::Vector2 TouchLookPad::Look(const LookSettings& settings) const {
    return {inputmap::TouchLookAxis(IsPressed(), _delta.x, settings.invertX, settings.sensitivity),
            inputmap::TouchLookAxis(IsPressed(), _delta.y, settings.invertY, settings.sensitivity)};
}

void TouchLookPad::Process(const std::vector<TouchPointer>& pointers, float deltaTime) {
    TouchPointer finger;
    switch (Track(pointers, finger)) {
        case Contact::None:
        // A new contact starts from zero, so movement left from an earlier drag cannot turn the
        // view.
        case Contact::Began: _delta = {}; break;
        case Contact::Held:
            if ((finger.delta.x != 0.0f || finger.delta.y != 0.0f) && (activeDrag || Rect().Contains(finger.position))) {
                _delta = finger.delta * dragFactor;
            } else {
                // The exponent makes the fade independent of frame rate: a damping of 0.9 keeps
                // 0.9 over 1/60 s and 0.81 over 1/30 s. Capping at 1 stops the amount from
                // growing.
                const float keep = damping <= 0.0f ? 0.0f : std::pow(std::min(damping, 1.0f), deltaTime * 60.0f);
                _delta = _delta * keep;
            }
            break;
    }
    Feed();
}

// Unscaled time keeps the fade running when the game's time scale is 0.
void TouchLookPad::OnFrame() { Process(GatherPointers(), engine::Time::UnscaledDeltaTime()); }

void TouchLookPad::OnDisabled() {
    Release();
    _delta = {};
    Feed();
}

void TouchLookPad::Feed() const {
    const bool pressed = IsPressed();
    TouchControlFeed::SetAxis(lookXAxis, pressed ? _delta.x : 0.0f);
    TouchControlFeed::SetAxis(lookYAxis, pressed ? _delta.y : 0.0f);
}

}  // namespace character
