/*
 * Waits for a start input, then leads to the main menu, while keeping the prompt's wording and
 * brightness up to date. OnFrame pulses the prompt, scans keys and pads, and passes a hit to
 * PressStart, which is also exposed to content by name. PressStart either saves a changed language
 * through the row or closes the panel. The _started flag lets one start through per enabling of
 * the panel.
 */
#include "game/core/TitleScreen.h"

#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/input/InputManager.h"
#include "game/localization/LanguageSwitchButton.h"
#include "game/ui/panels/PanelsManager.h"
#include "packages/character/TouchPointers.h"
#include "packages/inputmap/Actions.h"
#include "packages/localization/Localize.h"

namespace game {
namespace {

// Held with other keys, never meant as "start" by themselves (alt-tabbing away, a screenshot).
bool IsModifier(engine::Key key) {
    switch (key) {
        case engine::Key::LeftShift:
        case engine::Key::RightShift:
        case engine::Key::LeftControl:
        case engine::Key::RightControl:
        case engine::Key::LeftAlt:
        case engine::Key::RightAlt: return true;
        default: return false;
    }
}

// The pad's left and right step the language row; the guide button belongs to the system.
bool StartsFromPad(engine::GamepadButton button) {
    return button != engine::GamepadButton::DpadLeft && button != engine::GamepadButton::DpadRight && button != engine::GamepadButton::Guide;
}

// Mouse emulation of touch counts too, so a desktop in that mode gets the tap wording.
bool TouchScreen() { return engine::Platform::IsMobile() || character::TouchPointers::MouseEmulation(); }

}  // namespace

void TitleScreen::Reflect(engine::TypeBuilder<TitleScreen>& t) {
    t.Inherit<Panel>()
        .Field("_mobileTouchToStartTerm", &TitleScreen::_mobileTouchToStartTerm)
        .Field("_pcClickToStartTerm", &TitleScreen::_pcClickToStartTerm)
        .Field("_controllerPressToStartTerm", &TitleScreen::_controllerPressToStartTerm)
        .Field("_messageLocalize", &TitleScreen::_messageLocalize)
        .Field("_languageSwitch", &TitleScreen::_languageSwitch)
        .Field("_promptGroup", &TitleScreen::_promptGroup)
        .Method("ClosePanel", &TitleScreen::ClosePanel)
        .Method("PressStart", &TitleScreen::PressStart);
}

void TitleScreen::OnEnabled() {
    Panel::OnEnabled();
    // Cleared on each enabling, so a title screen that is shown again can be started again.
    _started = false;
}

void TitleScreen::OnFirstFrame() {
    Panel::OnFirstFrame();
    UpdatePrompt();
}

void TitleScreen::OnControllerChnaged() {
    Panel::OnControllerChnaged();
    UpdatePrompt();
}

const std::string& TitleScreen::PromptTerm() const {
    // The pad is checked before the touch screen, so a phone with a controller in use gets the
    // controller prompt.
    if (InputManager::CurrentActiveControlModule() == InputManager::LastActiveControlModule::Controller) return _controllerPressToStartTerm;
    // A finger counts as the mouse family, and a phone starts with no input seen at all: on a
    // touch screen every family but the pad taps.
    if (TouchScreen()) return _mobileTouchToStartTerm;
    return _pcClickToStartTerm;
}

void TitleScreen::UpdatePrompt() {
    localization::Localize* prompt = _messageLocalize.Get();
    if (!prompt) return;
    const std::string& term = PromptTerm();
    // Device changes often lead to the same term, and the comparison then leaves the text
    // untouched.
    if (prompt->term != term) prompt->SetTerm(term);
}

void TitleScreen::OnFrame() {
    PulsePrompt();
    // The pulse above runs regardless, but input is ignored in the frame the panel was shown.
    // Otherwise the press that brought it up could also start the game.
    if (_started || ShownThisFrame()) return;
    if (StartInputThisFrame()) PressStart();
}

bool TitleScreen::StartInputThisFrame() const {
    // A step of the language row is not a start, whichever key or stick made it.
    if (_languageSwitch.Get() && InputManager::Input().GetButtonDown(inputmap::Actions::UI_MenuHorizontal)) return false;
    // Walks the whole key range by index, so a key added to the enum counts as a start unless
    // IsModifier lists it.
    for (size_t k = 0; k < engine::KEY_COUNT; ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (!IsModifier(key) && engine::InputDevices::GetKeyDown(key)) return true;
    }
    // Buttons on any connected pad count, not just those on the one last used.
    for (int pad : engine::InputDevices::JoystickIds()) {
        for (size_t b = 0; b < engine::GAMEPAD_BUTTON_COUNT; ++b) {
            const auto button = static_cast<engine::GamepadButton>(b);
            if (StartsFromPad(button) && engine::InputDevices::GetJoystickButtonDown(pad, button)) return true;
        }
    }
    return false;
}

void TitleScreen::PulsePrompt() {
    engine::CanvasGroup* group = _promptGroup.Get();
    if (!group) return;
    // The remainder is taken in double before narrowing to float, so the pulse stays smooth after
    // a long session. The result runs from 0 up to 1 within one period.
    const double phase = std::fmod(engine::Time::UnscaledTime(), static_cast<double>(PROMPT_PULSE_SECONDS)) / PROMPT_PULSE_SECONDS;
    // The cosine starts the pulse at its brightest: at 0 s wave is 1 and alpha 1, at 0.6 s wave is
    // 0.5 and alpha 0.8, at 1.2 s wave is 0 and alpha 0.6, then it climbs back by 2.4 s.
    const float wave = 0.5f + 0.5f * static_cast<float>(std::cos(phase * 6.283185307179586));
    group->alpha = PROMPT_LOWEST_ALPHA + (1.0f - PROMPT_LOWEST_ALPHA) * wave;
}

void TitleScreen::PressStart() {
    // A key press and a call from content can both arrive; the second one ends here, so the
    // language is not saved twice.
    if (_started) return;
    _started = true;
    LanguageSwitchButton* row = _languageSwitch.Get();
    // One of two paths runs: with a changed language the call ends after the row's save, and
    // ClosePanel is not called from here.
    if (row && row->LanguageChanged()) {
        row->SaveCurerentLanguage();
        return;
    }
    ClosePanel();
}

void TitleScreen::ClosePanel() {
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::MainMenu);
}

}  // namespace game
