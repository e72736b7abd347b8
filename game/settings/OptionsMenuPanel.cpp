/*
 * Moves the settings record between Preferences, the widgets and _gameSettings. LoadSettings reads
 * the stored line, keeps the result and hands it to the widgets; Hide goes the other way and keeps
 * what SaveGameSettings returns. Between those two points _gameSettings does not follow the
 * widgets. Other code can get the record through CurrentGameSettings, which prefers a live panel
 * and otherwise reads the stored line itself.
 */
#include "game/settings/OptionsMenuPanel.h"

#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/ui/panels/PanelsManager.h"
#include "game/ui/widgets/ButtonGroupManager.h"
#include "game/ui/widgets/CategoryButton.h"

namespace game {
namespace {

engine::Ref<OptionsMenuPanel> g_instance;

// The stored line last found unreadable: one warning for it per run, however often the screen
// reads it before it is replaced.
std::string& WarnedLine() {
    static std::string line;
    return line;
}

}  // namespace

void OptionsMenuPanel::Reflect(engine::TypeBuilder<OptionsMenuPanel>& t) {
    t.Inherit<Panel>()
        .Field("_gameSettingsUi", &OptionsMenuPanel::_gameSettingsUi)
        .Field("_screenObject", &OptionsMenuPanel::_screenObject)
        .Method("LoadSettings", &OptionsMenuPanel::LoadSettings)
        .Method("HideAllCategories", &OptionsMenuPanel::HideAllCategories)
        .Method("Close", &OptionsMenuPanel::Close);
}

OptionsMenuPanel* OptionsMenuPanel::Instance() {
    // Searches the scene when asked before the panel has woken; a search that finds nothing is
    // repeated on the next call.
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<OptionsMenuPanel>());
    return g_instance.Get();
}

game::GameSettings OptionsMenuPanel::CurrentGameSettings() {
    // The caller gets a copy of the panel's record, so a change made on an open screen shows here
    // only after Hide.
    if (const OptionsMenuPanel* options = Instance()) return options->GameSettings();
    game::GameSettings stored;
    if (engine::Preferences::HasKey(game::GameSettings::SETTINGS_SAVE_TAG))
        stored.DeSerialize(engine::Preferences::GetString(game::GameSettings::SETTINGS_SAVE_TAG));  // a screen reports a bad line
    return stored;
}

void OptionsMenuPanel::OnWake() {
    Panel::OnWake();
    g_instance.Reset(this);
    // The owner must be set before LoadSettings, whose Initialize call binds the handlers that run
    // only while the owner lives.
    _gameSettingsUi.SetOwner(this);
    LoadSettings();
    _categoryButtons.clear();
    for (CategoryButton* tab : Object().GetComponentsInChildren<CategoryButton>(true)) _categoryButtons.emplace_back(tab);
}

void OptionsMenuPanel::OnDestroyed() {
    Panel::OnDestroyed();
    if (g_instance == this) g_instance.Reset();
}

bool OptionsMenuPanel::IsPanelShown() const {
    const engine::SceneObject* screen = _screenObject.Get();
    return screen && screen->ActiveInHierarchy();
}

void OptionsMenuPanel::Show() {
    Object().SetActive(true);
    if (engine::SceneObject* screen = _screenObject.Get()) screen->SetActive(true);
    LoadSettings();
}

void OptionsMenuPanel::Hide() {
    ButtonGroupManager::selectedButtonGroup.Reset();
    engine::SceneObject* screen = _screenObject.Get();
    // Must come before the screen is switched off, since the test reads its active state. With the
    // screen already off nothing is saved, so a second Hide does not store the record again.
    if (screen && screen->ActiveInHierarchy()) _gameSettings = _gameSettingsUi.SaveGameSettings();
    if (screen) screen->SetActive(false);
}

void OptionsMenuPanel::LoadSettings() {
    game::GameSettings settings;
    if (engine::Preferences::HasKey(game::GameSettings::SETTINGS_SAVE_TAG)) {
        const std::string line = engine::Preferences::GetString(game::GameSettings::SETTINGS_SAVE_TAG);
        std::string why;
        if (!settings.DeSerialize(line, &why) && WarnedLine() != line) {
            WarnedLine() = line;
            engine::Log::Warning("stored settings \"" + line + "\" do not read (" + why + "); using the defaults until the options are next closed",
                                 Object().Path());
        }
    }
    _gameSettings = settings;
    _gameSettingsUi.Initialize(_gameSettings);
}

void OptionsMenuPanel::HideAllCategories() {
    // The list dates from the panel's wake, so a tab destroyed since then gives null and is passed
    // over.
    for (const engine::Ref<CategoryButton>& ref : _categoryButtons)
        if (CategoryButton* tab = ref.Get()) tab->HidePanel();
}

void OptionsMenuPanel::Close() {
    PanelsManager* panels = PanelsManager::Instance();
    // With no panels manager to switch panels, Hide is called directly so that the settings are
    // still stored.
    if (!panels) {
        Hide();
        return;
    }
    panels->ShowPanel(engine::Scenes::ActiveScene().name == "MainMenu" ? Panels::MainMenu : Panels::PauseMenu);
}

}  // namespace game
