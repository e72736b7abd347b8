/*
 * Pointer clicks with button 0 and submits both go through Press, which raises onClick only while
 * the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/content/Reflection.h"
#include "engine/ui/UiEvents.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) { t.Inherit<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press); }

void Button::Press() {
    if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(const PointerEvent& e) {
    if (e.button == 0) Press();
}

void Button::OnSubmit() { Press(); }

}  // namespace engine
