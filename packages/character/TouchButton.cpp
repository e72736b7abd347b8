/*
 * Tracks a finger on the region and writes the resulting pressed state to the configured
 * controller button.
 */
#include "packages/character/TouchButton.h"

#include "engine/content/Reflection.h"
#include "packages/character/TouchControlFeed.h"

namespace character {

void TouchButton::Reflect(engine::TypeBuilder<TouchButton>& t) { t.Inherit<TouchRegion>().Field("button", &TouchButton::button); }

void TouchButton::Process(const std::vector<TouchPointer>& pointers) {
    TouchPointer finger;
    Track(pointers, finger);
    TouchControlFeed::SetButton(button, IsPressed());
}

void TouchButton::OnFrame() { Process(GatherPointers()); }

void TouchButton::OnDisabled() {
    Release();
    // Without this write the controller would keep the last value and the button could stay held.
    TouchControlFeed::SetButton(button, false);
}

}  // namespace character
