/*
 * Binds a screen rectangle to one finger id, which Track follows from frame to frame through the
 * pointer list that GatherPointers refills.
 */
#include "packages/character/TouchRegion.h"

#include "engine/content/Reflection.h"

namespace character {

void TouchRegion::Reflect(engine::TypeBuilder<TouchRegion>& t) {
    t.Field("rectPosition", &TouchRegion::rectPosition).Field("rectSize", &TouchRegion::rectSize);
}

TouchRegion::Contact TouchRegion::Track(const std::vector<TouchPointer>& pointers, TouchPointer& finger) {
    if (_finger) {
        if (TouchPointers::Find(pointers, *_finger, finger) && !finger.Ends()) return Contact::Held;
        // Falls through to the search below, so a new finger can take over at once. The lifted one
        // cannot retake the region, because its phase is not Began.
        _finger.reset();
    }
    const ScreenRect rect = Rect();
    for (const TouchPointer& candidate : pointers) {
        if (candidate.phase == engine::TouchPhase::Began && rect.Contains(candidate.position)) {
            _finger = candidate.id;
            finger = candidate;
            return Contact::Began;
        }
    }
    return Contact::None;
}

const std::vector<TouchPointer>& TouchRegion::GatherPointers() {
    TouchPointers::Gather(_pointers);
    return _pointers;
}

}  // namespace character
