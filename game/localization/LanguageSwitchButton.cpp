/*
 * Turns button clicks and the horizontal menu action into a change of language, and a confirmation
 * into a delayed move to the main menu. Clicks and steps meet in OnLanguageChanged, which sets
 * only the package's language; the localization event then brings control back to
 * MarkCurrentLanguage, which repaints both buttons. SaveCurerentLanguage raises `_isClosing`,
 * which blocks further changes from the row until CloseTitleScreen stores the language and shows
 * the menu.
 */
#include "game/localization/LanguageSwitchButton.h"

#include "engine/content/Reflection.h"
#include "engine/content/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputManager.h"
#include "game/localization/LanguageHandler.h"
#include "game/ui/panels/PanelsManager.h"
#include "packages/inputmap/Actions.h"
#include "packages/localization/LocalizationManager.h"

namespace game {

using localization::LocalizationManager;

void LanguageSwitchButton::Reflect(engine::TypeBuilder<LanguageSwitchButton>& t) {
    t.Field("_englishButton", &LanguageSwitchButton::_englishButton)
        .Field("_arabicButton", &LanguageSwitchButton::_arabicButton)
        .Field("_currentSprite", &LanguageSwitchButton::_currentSprite)
        .Field("_otherSprite", &LanguageSwitchButton::_otherSprite)
        .Field("_currentColor", &LanguageSwitchButton::_currentColor)
        .Field("_otherColor", &LanguageSwitchButton::_otherColor)
        .Method("OnLanguageChanged", &LanguageSwitchButton::OnLanguageChanged)
        .Method("SaveCurerentLanguage", &LanguageSwitchButton::SaveCurerentLanguage)
        .Method("CloseTitleScreen", &LanguageSwitchButton::CloseTitleScreen)
        .Method("StepLanguage", &LanguageSwitchButton::StepLanguage);
}

// The button listeners last from wake to destruction, unlike the localization listener, which is
// added and removed with each enabling.
void LanguageSwitchButton::OnWake() {
    if (engine::Button* b = _englishButton.Get()) b->onClick.AddListener(this, &LanguageSwitchButton::EnglishClicked);
    if (engine::Button* b = _arabicButton.Get()) b->onClick.AddListener(this, &LanguageSwitchButton::ArabicClicked);
}

void LanguageSwitchButton::OnDestroyed() {
    if (engine::Button* b = _englishButton.Get()) b->onClick.RemoveListener(this, &LanguageSwitchButton::EnglishClicked);
    if (engine::Button* b = _arabicButton.Get()) b->onClick.RemoveListener(this, &LanguageSwitchButton::ArabicClicked);
}

void LanguageSwitchButton::OnEnabled() {
    // LanguageChanged() therefore counts from the latest enabling, not from the life of the row.
    _languageChanged = false;
    LocalizationManager::OnLocalizeEvent().AddListener(this, &LanguageSwitchButton::MarkCurrentLanguage);
    // A disabled row hears no localization event, so the buttons are painted once here to catch up
    // with a change made meanwhile.
    MarkCurrentLanguage();
}

void LanguageSwitchButton::OnDisabled() {
    LocalizationManager::OnLocalizeEvent().RemoveListener(this, &LanguageSwitchButton::MarkCurrentLanguage);
}

void LanguageSwitchButton::OnFrame() {
    if (_isClosing) return;
    if (InputManager::Input().GetButtonDown(inputmap::Actions::UI_MenuHorizontal)) StepLanguage();
}

void LanguageSwitchButton::OnLanguageChanged(int newValue) {
    // Once the title screen is closing, the language it is about to store stays as it is.
    if (_isClosing) return;
    // Set for any pick, even of the language already current: clicking English while English is
    // shown still counts.
    _languageChanged = true;
    LocalizationManager::SetCurrentLanguage(newValue == 0 ? "English" : "Arabic");
}

void LanguageSwitchButton::Clicked(engine::Button* button, int value) {
    engine::UiSystem& ui = engine::UiSystem::Get();
    // Only the clicked button loses the selection; a selection that sits elsewhere is left alone.
    if (button && ui.Selected() == button) ui.SetSelected(nullptr);
    OnLanguageChanged(value);
}

// "English" gives 1, which sets Arabic; "Arabic" gives 0, which sets English. Any other current
// language also gives 0.
void LanguageSwitchButton::StepLanguage() { OnLanguageChanged(LocalizationManager::CurrentLanguage() == "English" ? 1 : 0); }

void LanguageSwitchButton::SaveCurerentLanguage() {
    if (_isClosing) return;
    // Raised before the delayed call is scheduled and never lowered, so a second confirmation
    // returns above and schedules nothing.
    _isClosing = true;
    CallLater(CLOSE_DELAY, [this] { CloseTitleScreen(); });
}

void LanguageSwitchButton::CloseTitleScreen() {
    // The language is read now, after the delay, not when the player confirmed.
    LanguageHandler::StoreLanguage(LocalizationManager::CurrentLanguage());
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::MainMenu);
}

void LanguageSwitchButton::MarkCurrentLanguage() {
    // Any language but "English" marks the Arabic button, so exactly one of the two is current.
    const bool english = LocalizationManager::CurrentLanguage() == "English";
    auto mark = [&](engine::Button* button, bool current) {
        if (!button) return;
        engine::Image* image = button->Object().GetComponent<engine::Image>();
        if (!image) return;
        image->color = current ? _currentColor : _otherColor;
        if (const auto& sprite = current ? _currentSprite : _otherSprite) image->sprite = sprite;
    };
    mark(_englishButton.Get(), english);
    mark(_arabicButton.Get(), !english);
}

}  // namespace game
