/*
 * Keeps the index of the current tab in a bar of category tabs and moves it with two input
 * actions, wrapping at both ends. The tabs are collected once, by the wake or the first reset, and
 * the first one is clicked at once. A step clears the highlights and then raises the new tab's
 * click, which leaves switching the pages to the tab and its options panel. Resets and
 * SetSelectedToggle change index and highlights without a click.
 */
#include "game/ui/widgets/ToggleGroupHandler.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputManager.h"
#include "game/settings/OptionsMenuPanel.h"
#include "game/ui/widgets/ButtonCooldownHandler.h"
#include "game/ui/widgets/CategoryButton.h"

namespace game {

void ToggleGroupHandler::Reflect(engine::TypeBuilder<ToggleGroupHandler>& t) {
    t.Field("_inputNextButton", &ToggleGroupHandler::_inputNextButton)
        .Field("_inputPrevButton", &ToggleGroupHandler::_inputPrevButton)
        .Field("_setOnAwake", &ToggleGroupHandler::_setOnAwake)
        .Field("_defaultSelection", &ToggleGroupHandler::_defaultSelection)
        .Field("_canToggleAll", &ToggleGroupHandler::_canToggleAll)
        .Field("_activateAllbyDefault", &ToggleGroupHandler::_activateAllbyDefault)
        .Field("_optionsMenuPanel", &ToggleGroupHandler::_optionsMenuPanel)
        .Method("ResetToggleGroup", &ToggleGroupHandler::ResetToggleGroup)
        .Method("SelectNextButton", &ToggleGroupHandler::SelectNextButton)
        .Method("SelectPreviousButton", &ToggleGroupHandler::SelectPreviousButton)
        .Method("SetSelectedToggle", &ToggleGroupHandler::SetSelectedToggle);
}

void ToggleGroupHandler::OnWake() { Initialize(); }

void ToggleGroupHandler::OnFirstFrame() {
    if (!_selectFirstTab) return;
    _selectFirstTab = false;
    if (CategoryButton* tab = Tab(0))
        if (engine::Button* first = tab->CategoryButtons()) first->Select();
}

void ToggleGroupHandler::Initialize() {
    // Both the wake and a reset come through here, and the first one does the work. Tabs added or
    // switched on later are therefore not picked up.
    if (_initialized) return;
    // Children are switched on after their parent wakes, so "active" means switched on here and
    // on every object up to the bar: tabs a designer switched off are not part of the group.
    _buttons.clear();
    for (CategoryButton* tab : Object().GetComponentsInChildren<CategoryButton>(true)) {
        bool on = true;
        // The walk stops below the bar, so the bar's own switch does not matter.
        for (const engine::SceneObject* o = &tab->Object(); o && o != &Object(); o = o->Parent()) on = on && o->ActiveSelf();
        if (on) _buttons.push_back(tab);
    }
    // Both lists share their indices. After this setup _buttons only supplies the count, while
    // tabs are reached through the references; a destroyed tab keeps its slot and the others keep
    // their numbers.
    _buttonRefs.assign(_buttons.begin(), _buttons.end());
    // Has to come before the first tab is used below: until then a tab has no button to return and
    // no reaction to its click.
    for (CategoryButton* tab : _buttons) tab->Initialize(_optionsMenuPanel.Get());
    if (_buttons.empty()) {
        engine::Log::Warning("tab bar has no active tabs; it does nothing", Object().Path());
    } else if (engine::Button* first = _buttons.front()->CategoryButtons()) {
        // While the bar wakes its tabs are not up yet: they take the selection at the next frame.
        if (!engine::UiSystem::Get().SetSelected(first)) _selectFirstTab = true;
        first->onClick.Raise();  // the first page shows at once
    }
    _initialized = true;
}

// A tab destroyed since the bar collected it counts as gone.
CategoryButton* ToggleGroupHandler::Tab(int index) const {
    if (index < 0 || index >= static_cast<int>(_buttonRefs.size())) return nullptr;
    return _buttonRefs[static_cast<size_t>(index)].Get();
}

void ToggleGroupHandler::ResetToggleGroup(bool opening) {
    Initialize();
    // With _setOnAwake off, a reset does no more than make sure the tabs are collected; index and
    // highlights stay.
    if (!_setOnAwake) return;
    UnSelectAllButtons();
    _currentSelected = _defaultSelection;
    if (_activateAllbyDefault) {
        SelectAllButtons();
        return;
    }
    // Marks the default tab without clicking it, so the page on show does not change. When not
    // opening, all tabs are left plain.
    if (!_buttons.empty() && opening) {
        if (CategoryButton* tab = Tab(_defaultSelection)) {
            tab->Highlight();
        } else {
            engine::Log::Warning("default tab " + std::to_string(_defaultSelection) + " is not a tab of the bar", Object().Path());
        }
    }
}

void ToggleGroupHandler::SelectNextButton() {
    const int count = static_cast<int>(_buttons.size());
    // With fewer than two tabs there is nowhere to go, and the modulo below needs a count above
    // zero.
    if (!Object().ActiveInHierarchy() || count < 2) return;
    // With 3 tabs, index 2 goes to (2 + 1) % 3 = 0.
    _currentSelected = (_currentSelected + 1) % count;
    UnSelectAllButtons();
    SelectToggle(_currentSelected);
}

void ToggleGroupHandler::SelectPreviousButton() {
    const int count = static_cast<int>(_buttons.size());
    if (!Object().ActiveInHierarchy() || count < 2) return;
    // Adding the count keeps the remainder from going negative: with 3 tabs, index 0 goes to (0 -
    // 1 + 3) % 3 = 2, where -1 % 3 would give -1.
    _currentSelected = (_currentSelected - 1 + count) % count;
    // Clearing comes before selecting, or it would wipe the new tab's highlight.
    UnSelectAllButtons();
    SelectToggle(_currentSelected);
}

void ToggleGroupHandler::SelectToggle(int index) {
    CategoryButton* tab = Tab(index);
    if (!tab) return;
    // Raising the click runs the same reaction as a real press, pages included. The highlight is
    // set separately, so a tab without a button still gets it.
    if (engine::Button* button = tab->CategoryButtons()) button->onClick.Raise();
    tab->Highlight();
}

void ToggleGroupHandler::UnSelectToggle(int index) {
    if (CategoryButton* tab = Tab(index)) tab->UnHighlight();
}

void ToggleGroupHandler::UnSelectAllButtons() {
    for (int i = 0; i < static_cast<int>(_buttons.size()); ++i) UnSelectToggle(i);
}

// The excepted tab keeps whatever look it has; it is not highlighted here.
void ToggleGroupHandler::UnSelectAllButtons(int exception) {
    for (int i = 0; i < static_cast<int>(_buttons.size()); ++i)
        if (i != exception)
            if (CategoryButton* tab = Tab(i)) tab->UnHighlight();
}

// Records a choice made elsewhere: no click is raised and no highlight added. The next or previous
// step counts from this index.
void ToggleGroupHandler::SetSelectedToggle(int index) {
    UnSelectAllButtons(index);
    _currentSelected = index;
}

void ToggleGroupHandler::SelectAllButtons() {
    for (int i = 0; i < static_cast<int>(_buttons.size()); ++i)
        if (CategoryButton* tab = Tab(i)) tab->Highlight();
}

void ToggleGroupHandler::OnFrame() {
    // Presses made during the cooldown are dropped, not kept for later.
    if (ButtonCooldownHandler::ButtonCooldown()) return;
    const inputmap::Player& input = InputManager::Input();
    if (_canToggleAll) {
        // Holding both actions highlights all tabs; pages and index stay as they are. The latch
        // makes this happen once per hold instead of on every frame, and the return keeps the same
        // press from also stepping.
        if (input.GetButton(_inputNextButton) && input.GetButton(_inputPrevButton) && !_doubleButtonPressed) {
            SelectAllButtons();
            _doubleButtonPressed = true;
            return;
        }
        // Letting go of the next action is what re-arms the double press; releasing only the
        // previous one leaves the latch set.
        if (input.GetButtonUp(_inputNextButton)) {
            _doubleButtonPressed = false;
            return;
        }
        if (input.GetButtonUp(_inputPrevButton) && !_doubleButtonPressed) return;
    }
    // Steps on the press, so a held action moves one tab. If two separate buttons of a double
    // press go down on different frames, the first has already stepped.
    if (input.GetButtonDown(_inputNextButton)) SelectNextButton();
    if (input.GetButtonDown(_inputPrevButton)) SelectPreviousButton();
}

}  // namespace game
