#pragma once
// An option row: one navigable widget that holds a value and steps it with left and right. Its
// kind is decided on every operation: a slider row when it has a slider (steps the slider by
// _sliderChangeValue), otherwise a toggle row when it has a toggle (right on, left off), otherwise
// an options row (steps through _options, shown as a term and/or a plain text).
//
// Three paths step a row: its own arrow buttons (clicks never look at the language), horizontal
// menu input while it is the UI selection (ButtonGroupManager, which also passes Submit on as
// ActionPressed), and code. Every step plays the interface tick and raises onValueChanged, also
// when the value is already at its end. Writing value plays nothing and raises nothing: callers
// use it to show stored settings.
//
// Horizontal navigation events are the manager's to handle, so the row keeps them from moving the
// selection sideways; vertical navigation moves on as for any button.
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/EngineObject.h"
#include "engine/ui/Button.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine
namespace localization {
class Localize;
}
namespace richtext {
class RichText;
}

namespace game {

// How held horizontal input repeats on a row (ButtonGroupManager).
enum class ValueChangeType { Continuous = 0, Increments = 1, Action = 2 };

void RegisterValueChangeTypeEnum();

class ButtonGroup : public engine::Button {
public:
    static void Reflect(engine::TypeBuilder<ButtonGroup>& t);

    engine::Callbacks<float> onValueChanged;

    // Slider value, 1 / 0 for a toggle that is on / off, or the options row's index.
    float Value() const;
    // A slider's value (clamped by the slider); a toggle on exactly at 1; an option index
    // (truncated, kept within the options). No sound, no onValueChanged.
    void SetValue(float value);

    virtual void SeletNextValue();
    virtual void SelectPrevValue();
    // Submit on the row: flips its toggle, if it has one, and reports the new state.
    void ActionPressed();

    bool FlipDirectionOnLocalize() const { return _flipDirectionOnLocalize; }
    ValueChangeType GetValueChangeType() const { return _valueChangeType; }
    const std::vector<std::string>& Options() const { return _options; }
    int SelectedIndex() const { return _selectedIndex; }

    void OnSelected() override;
    void OnDeselected() override;
    void OnNavigate(const engine::NavigationEvent& e) override;

protected:
    void OnWake() override;

private:
    void Step(int direction);
    void ShowOption();
    // An options row needs options; one without ignores changes, and says so once.
    bool HasOptions();

    engine::Ref<engine::Button> _prevButton;
    engine::Ref<engine::Button> _nextButton;
    ValueChangeType _valueChangeType = ValueChangeType::Continuous;
    bool _flipDirectionOnLocalize = false;
    engine::Ref<localization::Localize> _titleLocalize;
    engine::Ref<richtext::RichText> _titleNotLocalized;
    std::vector<std::string> _options;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Slider> _slider;
    float _sliderChangeValue = 0.1f;
    int _selectedIndex = 0;  // not stored with the scene
    bool _warnedNoOptions = false;
};

}  // namespace game
