#include "packages/character/TouchButton.h"

#include "engine/content/Reflection.h"
#include "packages/character/TouchControlFeed.h"

namespace character {

void TouchButton::Reflect(engine::TypeBuilder<TouchButton>& t) {
    t.Field("rectPosition", &TouchButton::rectPosition).Field("rectSize", &TouchButton::rectSize).Field("button", &TouchButton::button);
}

void TouchButton::Process(const std::vector<TouchPointer>& pointers) {
    TouchPointer p;
    if (_pointer && (!TouchPointers::Find(pointers, *_pointer, p) || p.Ends())) _pointer.reset();
    if (!_pointer) {
        const ScreenRect rect = Rect();
        for (const TouchPointer& candidate : pointers) {
            if (candidate.phase == engine::TouchPhase::Began && rect.Contains(candidate.position)) {
                _pointer = candidate.id;
                break;
            }
        }
    }
    TouchControlFeed::SetButton(button, IsPressed());
}

void TouchButton::OnFrame() {
    TouchPointers::Gather(_pointers);
    Process(_pointers);
}

void TouchButton::OnDisabled() {
    _pointer.reset();
    TouchControlFeed::SetButton(button, false);
}

}  // namespace character
