/*
 * Settles the language at the start and keeps the player's choice in the preferences. OnFirstFrame
 * applies a valid stored name; without one it opens the selection panel, either at once or,
 * through _panelPending and OnLateFrame, when another panel has closed. Both language setters go
 * through ChooseLanguage, which stores the name, applies it and opens the main menu. A language
 * given for the run outranks the first-frame step: the stored one is not applied and the panel is
 * not opened.
 */
#include "game/localization/LanguageHandler.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/GameOptions.h"
#include "game/ui/panels/Panel.h"
#include "game/ui/panels/PanelsManager.h"
#include "packages/localization/LocalizationManager.h"

namespace game {
namespace {

// These names are both the stored value and the argument of SetCurrentLanguage; with a changed
// spelling, choices already stored would no longer be recognised.
constexpr const char* ENGLISH = "English";
constexpr const char* ARABIC = "Arabic";

// An exact comparison: "english" is refused.
bool IsGameLanguage(std::string_view name) { return name == ENGLISH || name == ARABIC; }

// The run's language came from the command line.
bool LanguageGivenForRun() { return !Options().language.empty(); }

}  // namespace

void LanguageHandler::Reflect(engine::TypeBuilder<LanguageHandler>& t) {
    t.Field("_showAfterPanel", &LanguageHandler::_showAfterPanel)
        .Method("ShowLanguagePanel", &LanguageHandler::ShowLanguagePanel)
        .Method("SetLanguageArabic", &LanguageHandler::SetLanguageArabic)
        .Method("SetEnglishLanguage", &LanguageHandler::SetEnglishLanguage)
        .Method("SaveCurerentLanguage", &LanguageHandler::SaveCurerentLanguage);
}

std::optional<std::string> LanguageHandler::StoredLanguage() {
    // A missing key and an unknown name give the same empty result, so callers treat both as no
    // choice made.
    if (!engine::Preferences::HasKey(LANGUAGE_SAVE_TAG)) return std::nullopt;
    std::string stored = engine::Preferences::GetString(LANGUAGE_SAVE_TAG);
    if (!IsGameLanguage(stored)) return std::nullopt;
    return stored;
}

bool LanguageHandler::StoreLanguage(std::string_view name) {
    // Checked before writing, so a refused name leaves the earlier stored choice in place.
    if (!IsGameLanguage(name)) {
        engine::Log::Warning("the language \"" + std::string(name) + "\" is not stored: only English and Arabic are offered");
        return false;
    }
    engine::Preferences::SetString(LANGUAGE_SAVE_TAG, name);
    engine::Preferences::Save();
    return true;
}

// Applies the stored name even when the run was given a language; only OnFirstFrame makes that
// distinction.
bool LanguageHandler::ApplyStoredLanguage() {
    std::optional<std::string> stored = StoredLanguage();
    if (!stored) return false;
    localization::LocalizationManager::SetCurrentLanguage(*stored);
    return true;
}

void LanguageHandler::OnFirstFrame() {
    // Reads the preferences directly because StoredLanguage would hide an unknown name, which the
    // warning below needs to show.
    const bool hasKey = engine::Preferences::HasKey(LANGUAGE_SAVE_TAG);
    if (hasKey) _selectedLanguage = engine::Preferences::GetString(LANGUAGE_SAVE_TAG);
    if (hasKey && IsGameLanguage(_selectedLanguage)) {
        if (!LanguageGivenForRun()) localization::LocalizationManager::SetCurrentLanguage(_selectedLanguage);
        return;
    }
    if (hasKey) {
        engine::Log::Warning("the stored language \"" + _selectedLanguage + "\" is neither \"English\" nor \"Arabic\"; the player is asked again",
                             Object().Path());
    }
    if (LanguageGivenForRun()) return;
    const Panel* waitFor = _showAfterPanel.Get();
    if (waitFor && waitFor->IsPanelShown()) {
        // OnLateFrame takes over from here and checks again each frame.
        _panelPending = true;
        return;
    }
    ShowLanguagePanel();
}

// Late in the frame, after the buttons, routines and panels of this frame: the panel waited for
// has just given way, and the language panel replaces what it showed before that is drawn.
void LanguageHandler::OnLateFrame() {
    if (!_panelPending) return;
    if (StoredLanguage()) {
        _panelPending = false;  // chosen meanwhile
        return;
    }
    const Panel* waitFor = _showAfterPanel.Get();
    if (waitFor && waitFor->IsPanelShown()) return;
    // Cleared before showing, so the panel is opened once and not again on each later frame.
    _panelPending = false;
    ShowLanguagePanel();
}

void LanguageHandler::ShowLanguagePanel() {
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::LanguageSelection);
}

void LanguageHandler::SetLanguageArabic() { ChooseLanguage(ARABIC); }

void LanguageHandler::SetEnglishLanguage() { ChooseLanguage(ENGLISH); }

void LanguageHandler::ChooseLanguage(const char* name) {
    // A choice made while the panel is still waiting cancels it, so it does not open over the main
    // menu.
    _panelPending = false;
    StoreLanguage(name);
    localization::LocalizationManager::SetCurrentLanguage(name);
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::MainMenu);
}

// If the current language is neither of the two offered, StoreLanguage logs a warning and the
// stored choice stays as it was.
void LanguageHandler::SaveCurerentLanguage() { StoreLanguage(localization::LocalizationManager::CurrentLanguage()); }

}  // namespace game
