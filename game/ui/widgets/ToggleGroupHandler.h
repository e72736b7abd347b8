#pragma once
// The tab bar of the options screen: collects the tabs (CategoryButton) below it once, and moves
// between them with two designer-chosen actions (usually the shoulder buttons), wrapping around at
// both ends. With _canToggleAll, holding both actions highlights every tab at once.
//
// _currentSelected is the tab chosen last by the actions (or SetSelectedToggle / reset): a click
// on a tab switches the page without moving it, so the next shoulder press goes on from the tab
// the shoulders chose last. Input is ignored while the shared button cooldown is set, so the
// Submit that acted on an option row cannot also switch the tab.
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CategoryButton;
class OptionsMenuPanel;

class ToggleGroupHandler : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ToggleGroupHandler>& t);

    // Collects the active tabs and shows the first one; effective once.
    void Initialize();
    void ResetToggleGroup(bool opening);
    void SelectNextButton();
    void SelectPreviousButton();
    void SetSelectedToggle(int index);
    void UnSelectAllButtons();
    void UnSelectAllButtons(int exception);

    virtual void SelectToggle(int index);
    virtual void UnSelectToggle(int index);
    virtual void SelectAllButtons();

    int CurrentSelected() const { return _currentSelected; }
    const std::vector<CategoryButton*>& Buttons() const { return _buttons; }

protected:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    CategoryButton* Tab(int index) const;

    std::vector<CategoryButton*> _buttons;
    std::vector<engine::Ref<CategoryButton>> _buttonRefs;  // _buttons, checked for being alive
    int _currentSelected = 0;
    int _inputNextButton = -1;
    int _inputPrevButton = -1;
    bool _setOnAwake = true;
    int _defaultSelection = 0;
    bool _canToggleAll = false;
    bool _activateAllbyDefault = false;
    engine::Ref<OptionsMenuPanel> _optionsMenuPanel;
    bool _initialized = false;
    bool _doubleButtonPressed = false;
    bool _selectFirstTab = false;
};

}  // namespace game
