/*
 * Moves the UI selection to the Selectable on this object along two paths: enabling starts a
 * delayed selection, and a change of input device selects at once or, for the mouse, clears the
 * selection. Both depend on _independentFromPanel, which must be set before OnWake because the
 * listener is added there.
 */
#include "game/ui/widgets/UINavFirstSelected.h"

#include "engine/content/Reflection.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputManager.h"

namespace game {
namespace {

bool PadOrKeyboard() {
    const auto module = InputManager::CurrentActiveControlModule();
    return module == InputManager::LastActiveControlModule::Controller || module == InputManager::LastActiveControlModule::Keyboard;
}

}  // namespace

void UINavFirstSelected::Reflect(engine::TypeBuilder<UINavFirstSelected>& t) {
    t.Field("_independentFromPanel", &UINavFirstSelected::_independentFromPanel);
}

void UINavFirstSelected::OnWake() {
    _selectable.Reset(Object().GetComponent<engine::Selectable>());
    if (_independentFromPanel) InputManager::ControllerChanged().AddListener(this, &UINavFirstSelected::OnControllerChnaged);
}

void UINavFirstSelected::OnDestroyed() { InputManager::ControllerChanged().RemoveListener(this, &UINavFirstSelected::OnControllerChnaged); }

void UINavFirstSelected::OnEnabled() {
    if (!_independentFromPanel || !PadOrKeyboard()) return;
    // The old selection is dropped now, so it does not linger during the wait. Stopping the
    // earlier routine keeps a quick disable and enable from leaving two running.
    engine::UiSystem::Get().SetSelected(nullptr);
    StopRoutine(_setSelectionIE);
    _setSelectionIE = StartRoutine(SetSelection());
}

engine::Routine UINavFirstSelected::SetSelection() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Read after the wait, as the widget may be gone by then.
    if (engine::Selectable* s = _selectable.Get()) s->Select();
}

void UINavFirstSelected::OnControllerChnaged() {
    // A page that is not up has no say over the selection of the screen that is.
    if (!Object().ActiveInHierarchy()) return;
    if (InputManager::CurrentActiveControlModule() == InputManager::LastActiveControlModule::Mouse) {
        engine::UiSystem::Get().SetSelected(nullptr);
    } else if (engine::Selectable* s = _selectable.Get()) {
        s->Select();
    }
}

}  // namespace game
