/*
 * Code and input both change the value through Set, which clamps it, stops if nothing changed,
 * moves the fill and handle, and raises onValueChanged last. The pointer's place along the width
 * becomes a fraction of the range and a navigation step becomes an offset. The range setters run
 * the current value through Set again so that it obeys the new limits. Values loaded by reflection
 * bypass Set and are put right once in OnWake.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiEvents.h"

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    // Straight into the members: content may list value before the range, so clamping waits for wake.
    t.Inherit<Selectable>()
        .Field("minValue", &Slider::_min)
        .Field("maxValue", &Slider::_max)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

// A range given upside down collapses onto minValue rather than flipping the slider.
float Slider::Upper() const { return std::max(_min, _max); }

float Slider::Clamp(float v) const {
    v = std::clamp(v, _min, Upper());
    // Rounding can leave the range, hence the second clamp: in 0.5..2.6 the value 2.6 rounds to 3
    // and comes back to 2.6, so the range wins over wholeness.
    if (_wholeNumbers) v = std::round(v);
    return std::clamp(v, _min, Upper());
}

void Slider::Set(float v, bool notify) {
    // NaN passes through std::clamp and differs from every value, so it would be stored and
    // raised.
    if (std::isnan(v)) return;
    v = Clamp(v);
    if (v == _value) return;
    _value = v;
    RefreshParts();
    if (notify) onValueChanged.Raise(_value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float min) {
    if (std::isnan(min)) return;
    _min = min;
    Set(_value, true);
}

void Slider::SetMaxValue(float max) {
    if (std::isnan(max)) return;
    _max = max;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::NormalizedValue() const {
    const float range = Upper() - _min;
    // Upper never goes below _min, so range is at least 0; an empty range reports 0 instead of
    // dividing by it.
    return range > 0 ? (_value - _min) / range : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(_min + (Upper() - _min) * MathUtil::Clamp01(t));
}

float Slider::StepSize() const { return _wholeNumbers ? 1.0f : (Upper() - _min) / 10.0f; }

void Slider::SetFromPointer(const PointerEvent& e) {
    const UiRect r = ScreenRect();
    if (r.width <= 0) return;
    // With the left edge at 100 and a width of 200, x = 150 gives 0.25; positions past either end
    // are clamped by SetNormalizedValue.
    SetNormalizedValue((e.position.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) SetFromPointer(e);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    if (IsPressed() && IsInteractable()) SetFromPointer(e);
}

void Slider::OnNavigate(const NavigationEvent& e) {
    // A tie such as (1, 1) counts as horizontal. A horizontal step is used up even at the end of
    // the range or when not interactable, so it never moves the selection.
    if (e.dx != 0 && std::abs(e.dx) >= std::abs(e.dy)) {
        if (IsInteractable()) SetValue(_value + (e.dx > 0 ? StepSize() : -StepSize()));
        return;
    }
    Selectable::OnNavigate(e);
}

void Slider::OnWake() {
    Selectable::OnWake();
    if (std::isnan(_min) || std::isnan(_max) || std::isnan(_value)) {
        Log::Warning("slider range or value is not a number; using 0..1", Object().Path());
        _min = 0;
        _max = 1;
        _value = 0;
    }
    if (_max < _min) Log::Warning("slider maxValue is below minValue; the value stays at minValue", Object().Path());
    // Written directly, so waking raises no onValueChanged; the fill and handle are placed in
    // OnEnabled.
    _value = Clamp(_value);
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    RefreshParts();
}

void Slider::RefreshParts() {
    const float t = NormalizedValue();
    if (RectLayout* fill = fillRect.Get()) fill->anchorMax.x = t;
    if (RectLayout* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace engine
