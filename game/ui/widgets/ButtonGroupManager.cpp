/*
 * Turns the menu axis and Submit into steps and presses on the row held in the shared
 * selectedButtonGroup. Each frame handles a push to the right, then one to the left, then Submit.
 * The two latches that hold back repeats belong to the manager, not to a row, so they carry over
 * when the selection moves.
 */
#include "game/ui/widgets/ButtonGroupManager.h"

#include "engine/content/Reflection.h"
#include "engine/scene/World.h"
#include "game/input/InputManager.h"
#include "game/localization/LocalizeHandler.h"
#include "game/ui/widgets/ButtonCooldownHandler.h"
#include "packages/inputmap/Actions.h"

namespace game {
namespace {
engine::Ref<ButtonGroupManager> g_instance;
}

void ButtonGroupManager::Reflect(engine::TypeBuilder<ButtonGroupManager>&) {}

ButtonGroupManager* ButtonGroupManager::Instance() {
    // The scene is searched only while no live manager is known; the result is kept for later
    // calls.
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<ButtonGroupManager>());
    return g_instance.Get();
}

void ButtonGroupManager::OnWake() { g_instance.Reset(this); }

void ButtonGroupManager::OnDestroyed() {
    // A manager that woke later has already replaced this one here, and its reference must survive
    // this one's end.
    if (g_instance == this) g_instance.Reset();
}

// The language is only worth asking (it rebuilds the term cache) for rows that care.
bool ButtonGroupManager::Flipped(const ButtonGroup& row) {
    if (!row.FlipDirectionOnLocalize()) return false;
    LocalizeHandler* handler = LocalizeHandler::Instance();
    // Without a handler in the scene the static package language decides.
    const GameLanguages language = handler ? handler->CurrentLanguage() : LocalizeHandler::PackageLanguage();
    return language != GameLanguages::English;
}

void ButtonGroupManager::OnFrame() {
    if (!selectedButtonGroup) return;
    // Each step below may run listeners that change the selection: look the row up again.
    const inputmap::Player& input = InputManager::Input();
    const float a = input.GetAxis(inputmap::Actions::UI_MenuHorizontal);

    if (ButtonGroup* row = selectedButtonGroup.Get(); row && a > PUSH_THRESHOLD && !_inputNextHorizontalPressed) {
        // Latched before the step runs its listeners. An Increments row at 0.8 steps once; at 0.3
        // the latch still holds, and at 0.05 it clears. Other kinds leave it false and step again
        // next frame.
        _inputNextHorizontalPressed = valueChangeType == ValueChangeType::Increments;
        if (Flipped(*row)) {
            row->SelectPrevValue();
        } else {
            row->SeletNextValue();
        }
    }
    // A swing to the far left also counts as release, so the right direction is armed again
    // without a stop at the centre.
    if (a < RELEASE_THRESHOLD) _inputNextHorizontalPressed = false;

    if (ButtonGroup* row = selectedButtonGroup.Get(); row && a < -PUSH_THRESHOLD && !_inputPrevHorizontalPressed) {
        _inputPrevHorizontalPressed = valueChangeType == ValueChangeType::Increments;
        if (Flipped(*row)) {
            row->SeletNextValue();
        } else {
            row->SelectPrevValue();
        }
    }
    if (a > -RELEASE_THRESHOLD) _inputPrevHorizontalPressed = false;

    if (ButtonGroup* row = selectedButtonGroup.Get();
        row && !ButtonCooldownHandler::ButtonCooldown() && input.GetButtonDown(inputmap::Actions::Submit)) {
        // Set before the press is passed on, so code that the press runs already sees the
        // cooldown.
        ButtonCooldownHandler::SetButtonCooldown(true);
        row->ActionPressed();
    }
}

}  // namespace game
