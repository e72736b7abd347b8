/*
 * Gives an option row one float value, whichever backing it has: a slider, a toggle or an index
 * into a list of texts. Value, SetValue and Step look for them in that order, so a slider wins
 * over a toggle and a toggle over the list. Step and ActionPressed change the backing and then
 * raise onValueChanged with the result, whereas SetValue does not raise it, so code can write a
 * value without reporting it as a player's change. Selecting the row publishes it to
 * ButtonGroupManager for horizontal stepping.
 */
#include "game/ui/widgets/ButtonGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvents.h"
#include "game/settings/SoundManager.h"
#include "game/ui/widgets/ButtonGroupManager.h"
#include "packages/localization/Localize.h"
#include "packages/richtext/RichText.h"

namespace game {
namespace {
// Grid points per unit of slider value, which keeps five decimal places.
constexpr float SLIDER_GRID = 1e5f;
}

void RegisterValueChangeTypeEnum() {
    engine::RegisterEnum<ValueChangeType>(
        {{"Continuous", ValueChangeType::Continuous}, {"Increments", ValueChangeType::Increments}, {"Action", ValueChangeType::Action}});
}

void ButtonGroup::Reflect(engine::TypeBuilder<ButtonGroup>& t) {
    RegisterValueChangeTypeEnum();
    t.Inherit<engine::Button>()
        .Field("onValueChanged", &ButtonGroup::onValueChanged)
        .Field("_prevButton", &ButtonGroup::_prevButton)
        .Field("_nextButton", &ButtonGroup::_nextButton)
        .Field("_valueChangeType", &ButtonGroup::_valueChangeType)
        .Field("_flipDirectionOnLocalize", &ButtonGroup::_flipDirectionOnLocalize)
        .Field("_titleLocalize", &ButtonGroup::_titleLocalize)
        .Field("_titleNotLocalized", &ButtonGroup::_titleNotLocalized)
        .Field("_options", &ButtonGroup::_options)
        .Field("_toggle", &ButtonGroup::_toggle)
        .Field("_slider", &ButtonGroup::_slider)
        .Field("_sliderChangeValue", &ButtonGroup::_sliderChangeValue)
        .Method("SeletNextValue", &ButtonGroup::SeletNextValue)
        .Method("SelectPrevValue", &ButtonGroup::SelectPrevValue)
        .Method("ActionPressed", &ButtonGroup::ActionPressed)
        .Method("SetValue", &ButtonGroup::SetValue);
}

void ButtonGroup::OnWake() {
    engine::Button::OnWake();
    // Either arrow may be unset. Their clicks go through Step, so they tick and raise
    // onValueChanged.
    if (engine::Button* prev = _prevButton.Get()) prev->onClick.AddListener(this, &ButtonGroup::SelectPrevValue);
    if (engine::Button* next = _nextButton.Get()) next->onClick.AddListener(this, &ButtonGroup::SeletNextValue);
    // Until someone writes a value, the row shows its first option rather than a placeholder.
    if (!_slider && !_toggle && !_options.empty()) ShowOption();
}

float ButtonGroup::Value() const {
    if (const engine::Slider* slider = _slider.Get()) return slider->Value();
    if (const engine::Toggle* toggle = _toggle.Get()) return toggle->IsOn() ? 1.0f : 0.0f;
    return static_cast<float>(_selectedIndex);
}

void ButtonGroup::SetValue(float value) {
    if (engine::Slider* slider = _slider.Get()) {
        slider->SetValue(value);
        return;
    }
    if (engine::Toggle* toggle = _toggle.Get()) {
        // Just the exact value 1 switches it on; 0.5, 2 or a NaN switches it off.
        toggle->SetIsOn(value == 1.0f);
        return;
    }
    // A NaN would pass through the clamp below unchanged, and converting it to int is undefined.
    if (std::isnan(value) || !HasOptions()) return;
    // A stored index from a longer list (or an edited line) still lands on an entry of this one.
    const float last = static_cast<float>(_options.size() - 1);
    // Clamped while still a float, because converting a float outside the range of int is
    // undefined. With four options, 2.9 gives 2, 9 gives 3 and -1 gives 0.
    _selectedIndex = static_cast<int>(std::clamp(std::trunc(value), 0.0f, last));
    ShowOption();
}

void ButtonGroup::SeletNextValue() { Step(+1); }

void ButtonGroup::SelectPrevValue() { Step(-1); }

void ButtonGroup::Step(int direction) {
    engine::Slider* slider = _slider.Get();
    engine::Toggle* toggle = _toggle.Get();
    // HasOptions is asked last, so its warning is kept for rows that have no slider or toggle
    // either.
    if (!slider && !toggle && !HasOptions()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTickSfx();
    if (slider) {
        // Steps of 0.1 added in floats drift (1 - 5 x 0.1 is 0.4999999): keep them on the grid a
        // player sees, so the stored value reads as the one chosen.
        const float stepped = slider->Value() + (direction > 0 ? _sliderChangeValue : -_sliderChangeValue);
        // For example, 0.4999999 scales to just under 50000, rounds to it and divides back to 0.5.
        slider->SetValue(std::round(stepped * SLIDER_GRID) / SLIDER_GRID);
        onValueChanged.Raise(slider->Value());
        return;
    }
    if (toggle) {
        // The direction picks the state instead of flipping it: next means on and previous means
        // off, so pressing next twice leaves it on.
        toggle->SetIsOn(direction > 0);
        onValueChanged.Raise(toggle->IsOn() ? 1.0f : 0.0f);
        return;
    }
    // Stops at both ends without wrapping. At an end the index stays the same but the event is
    // still raised, so listeners must accept a repeated value.
    _selectedIndex = std::clamp(_selectedIndex + direction, 0, static_cast<int>(_options.size()) - 1);
    ShowOption();
    onValueChanged.Raise(static_cast<float>(_selectedIndex));
}

void ButtonGroup::ActionPressed() {
    engine::Toggle* toggle = _toggle.Get();
    // Slider and list rows ignore the press. A toggle is flipped, so the result depends on its
    // present state, unlike in Step.
    if (!toggle) return;
    toggle->SetIsOn(!toggle->IsOn());
    onValueChanged.Raise(toggle->IsOn() ? 1.0f : 0.0f);
}

bool ButtonGroup::HasOptions() {
    if (!_options.empty()) return true;
    // Warns once per row, since this is asked again at each step or write.
    if (!_warnedNoOptions) {
        engine::Log::Warning("option row has no options (and no slider or toggle); it ignores value changes", Object().Path());
        _warnedNoOptions = true;
    }
    return false;
}

void ButtonGroup::ShowOption() {
    // Also covers an empty list, where no index is in range.
    if (_selectedIndex < 0 || _selectedIndex >= static_cast<int>(_options.size())) return;
    const std::string& option = _options[static_cast<size_t>(_selectedIndex)];
    // The same string serves as a localization term for one label and as literal text for the
    // other; whichever label is set receives it.
    if (localization::Localize* localize = _titleLocalize.Get()) localize->SetTerm(option);
    if (richtext::RichText* text = _titleNotLocalized.Get()) text->SetText(option);
}

void ButtonGroup::OnSelected() {
    engine::Button::OnSelected();
    ButtonGroupManager::selectedButtonGroup.Reset(this);
    ButtonGroupManager::valueChangeType = _valueChangeType;
}

void ButtonGroup::OnDeselected() {
    engine::Button::OnDeselected();
    // Clears just its own entry: if another row has registered itself by now, that reference
    // stays.
    if (ButtonGroupManager::selectedButtonGroup == this) ButtonGroupManager::selectedButtonGroup.Reset();
}

void ButtonGroup::OnNavigate(const engine::NavigationEvent& e) {
    // A tie counts as horizontal: dx 1 with dy 1 stops here, while dx 1 with dy -2 goes on to the
    // button's own navigation.
    if (e.dx != 0 && std::abs(e.dx) >= std::abs(e.dy)) return;  // the manager steps the row
    engine::Button::OnNavigate(e);
}

}  // namespace game
