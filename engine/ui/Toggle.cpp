/*
 * Clicks, submits and calls from code all end in Set, which stores the state, enables or disables
 * the graphic and then raises onValueChanged. Content loads isOn through the silent setter, so
 * loading raises nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvents.h"

namespace engine {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Inherit<Selectable>()
        .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    const bool changed = _isOn != on;
    _isOn = on;
    RefreshGraphic();  // also when unchanged: the graphic may have been named since
    // Raised last, so a listener that reads IsOn or looks at the graphic finds the new state.
    if (changed && notify) onValueChanged.Raise(_isOn);
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEvent& e) {
    if (e.button == 0 && IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    RefreshGraphic();  // content may name the graphic after setting isOn
}

}  // namespace engine
