#pragma once
// A value between minValue and maxValue, always kept inside the range (and whole, with
// wholeNumbers). Set by the pointer (pressing and dragging along its width, left = min) and, while
// selected, by left/right navigation in steps of a tenth of the range (1 with whole numbers);
// up/down navigation moves the selection as usual. onValueChanged runs only on a real change.
// The optional fill and handle layouts are moved to show the value.
#include "engine/core/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectLayout;

class Slider : public Selectable {
public:
    static void Reflect(TypeBuilder<Slider>& t);

    Callbacks<float> onValueChanged;
    Ref<RectLayout> fillRect;    // its right anchor follows the value
    Ref<RectLayout> handleRect;  // its horizontal anchors follow the value

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    bool WholeNumbers() const { return _wholeNumbers; }
    // Changing the range keeps the value inside it (and says so if that changes it).
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    float StepSize() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnNavigate(const NavigationEvent& e) override;

protected:
    void OnWake() override;
    void OnEnabled() override;

private:
    float Upper() const;
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEvent& e);
    void RefreshParts();

    float _min = 0.0f;
    float _max = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
};

}  // namespace engine
