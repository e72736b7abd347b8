/*
 * Ties the widgets of the options screen to the managers and render settings they control.
 * Initialize hooks the widgets to their handlers and then shows a GameSettings record in them;
 * from then on a change goes from the widget through its handler straight to what it controls.
 * SaveGameSettings works the other way, reading the widgets into a new record and storing its
 * line. The handlers write no preferences themselves, and a widget that is not assigned is passed
 * over.
 */
#include "game/settings/GameSettingsUi.h"

#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Preferences.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/input/InputManager.h"
#include "game/settings/CameraQualitySetter.h"
#include "game/settings/GraphicsManager.h"
#include "game/settings/SoundManager.h"
#include "game/ui/widgets/ButtonGroup.h"
#include "packages/localization/LocalizationManager.h"

namespace game {
namespace {

// Shadows reach this far while they are on.
constexpr float SHADOW_DISTANCE_ON = 100.0f;
// Half resolution when full resolution is off: a quarter of the pixels to shade.
constexpr float LOW_RENDER_SCALE = 0.5f;

// Rows report their entry as a float; the fraction is dropped toward zero, so 1.0 and 1.9 both
// give entry 1.
int Index(float rowValue) { return static_cast<int>(std::trunc(rowValue)); }

// One entry per (widget, handler), keyed by the widget's field, so binding again replaces the
// earlier entry instead of adding a second one.
template <class Widget, class Arg>
void Bind(engine::Ref<Widget>& widget, GameSettingsUi* ui, void (GameSettingsUi::*handler)(Arg), const engine::EngineObject* owner) {
    Widget* w = widget.Get();
    if (!w) return;
    // The callback keeps a bare pointer to `ui`, and its key is the address of a field. The record
    // therefore has to stay where it is while widgets can still call it: bound again from another
    // address, the old entry would not be recognised and would remain beside the new one.
    auto entry = engine::Callback<Arg>::Keyed(&widget, [ui, handler](Arg v) { (ui->*handler)(v); }, owner);
    w->onValueChanged.RemoveListener(entry);
    w->onValueChanged.AddListener(entry);
}

void SetToggle(engine::Ref<engine::Toggle>& toggle, bool on) {
    if (engine::Toggle* t = toggle.Get()) t->SetIsOn(on);
}

void SetSlider(engine::Ref<engine::Slider>& slider, float value) {
    if (engine::Slider* s = slider.Get()) s->SetValue(value);
}

void SetRow(engine::Ref<ButtonGroup>& row, float value) {
    if (ButtonGroup* r = row.Get()) r->SetValue(value);
}

bool ToggleOn(const engine::Ref<engine::Toggle>& toggle, bool fallback) {
    const engine::Toggle* t = toggle.Get();
    return t ? t->IsOn() : fallback;
}

float SliderValue(const engine::Ref<engine::Slider>& slider, float fallback) {
    const engine::Slider* s = slider.Get();
    return s ? s->Value() : fallback;
}

// With no row the caller's value goes through unchanged: Initialize passes the stored index,
// SaveGameSettings the record's default.
int RowIndex(const engine::Ref<ButtonGroup>& row, int fallback) {
    const ButtonGroup* r = row.Get();
    return r ? Index(r->Value()) : fallback;
}

}  // namespace

void GameSettingsUi::Reflect(engine::RecordBuilder<GameSettingsUi>& r) {
    r.Name("GameSettingsUi")
        .Field("language", &GameSettingsUi::language)
        .Field("subtitlesToggle", &GameSettingsUi::subtitlesToggle)
        .Field("resolutionDropdown", &GameSettingsUi::resolutionDropdown)
        .Field("screenModeDropdown", &GameSettingsUi::screenModeDropdown)
        .Field("vSyncDropdown", &GameSettingsUi::vSyncDropdown)
        .Field("musicVolumeSlider", &GameSettingsUi::musicVolumeSlider)
        .Field("sfxVolumeSlider", &GameSettingsUi::sfxVolumeSlider)
        .Field("ambientVolumeSlider", &GameSettingsUi::ambientVolumeSlider)
        .Field("cameraSensitivitySlider", &GameSettingsUi::cameraSensitivitySlider)
        .Field("invertXToggle", &GameSettingsUi::invertXToggle)
        .Field("invertYToggle", &GameSettingsUi::invertYToggle)
        .Field("enableHdrToggle", &GameSettingsUi::enableHdrToggle)
        .Field("enablePostProcessingToggle", &GameSettingsUi::enablePostProcessingToggle)
        .Field("enableShadowsToggle", &GameSettingsUi::enableShadowsToggle)
        .Field("enableFogToggle", &GameSettingsUi::enableFogToggle)
        .Field("enableHighResToggle", &GameSettingsUi::enableHighResToggle);
}

// Rows and sliders hand their handler a float, toggles a bool. Running this again is harmless to
// the listener lists, since Bind replaces its own entries.
void GameSettingsUi::BindAll() {
    using G = GameSettingsUi;
    Bind(language, this, &G::OnLanguageChanged, _owner);
    Bind(subtitlesToggle, this, &G::OnSubtitleToggleChanged, _owner);
    Bind(resolutionDropdown, this, &G::OnResolutionChanged, _owner);
    Bind(screenModeDropdown, this, &G::OnScreenModeChanged, _owner);
    Bind(vSyncDropdown, this, &G::OnvSyncChanged, _owner);
    Bind(musicVolumeSlider, this, &G::OnMusicVolumeChanged, _owner);
    Bind(sfxVolumeSlider, this, &G::OnSfxVolumeChanged, _owner);
    Bind(ambientVolumeSlider, this, &G::OnAmbientVolumeChanged, _owner);
    Bind(cameraSensitivitySlider, this, &G::OnCamSensitivityChanged, _owner);
    Bind(invertXToggle, this, &G::OnInvertXToggleChanged, _owner);
    Bind(invertYToggle, this, &G::OnInvertYToggleChanged, _owner);
    Bind(enableHdrToggle, this, &G::OnEnableHdrChanged, _owner);
    Bind(enablePostProcessingToggle, this, &G::OnEnablePostProcessingChanged, _owner);
    Bind(enableShadowsToggle, this, &G::OnEnableShadowsChanged, _owner);
    Bind(enableFogToggle, this, &G::OnEnableFogChanged, _owner);
    Bind(enableHighResToggle, this, &G::OnEnableHighResChanged, _owner);
}

void GameSettingsUi::Initialize(const GameSettings& gameSettings) {
    // Handlers go on first, so that a change raised while the widgets are filled below already
    // reaches them.
    BindAll();
    // The language comes from the localization manager, not from the record. Entry 0 is English
    // and any other language shows as entry 1, the same numbering OnLanguageChanged uses.
    SetRow(language, localization::LocalizationManager::CurrentLanguage() == "English" ? 0.0f : 1.0f);
    // Not part of the record: show what the sound manager holds, so a new scene's screen agrees
    // with it.
    if (engine::Toggle* subtitles = subtitlesToggle.Get()) {
        const SoundManager* sound = SoundManager::Instance();
        // Without notice, since this only displays the sound manager's state; a notified change
        // would send it back through OnSubtitleToggleChanged. With no sound manager the toggle
        // shows off.
        subtitles->SetIsOnWithoutNotify(sound && sound->SubtitlesEnabled());
    }

    SetRow(resolutionDropdown, static_cast<float>(gameSettings.resolution));
    SetRow(screenModeDropdown, static_cast<float>(gameSettings.screenMode));
    SetRow(vSyncDropdown, static_cast<float>(gameSettings.vSync));
    // Rows raise nothing when set, yet the window must follow the stored entries: ask for the
    // entries the rows show (a stored index beyond a row's list has been brought into it).
    if (GraphicsManager* graphics = GraphicsManager::Instance()) {
        // Asks the row rather than the record: if a stored 9 was brought down to a last entry 3,
        // the window gets 3, as the player sees it. A missing row leaves the stored index in
        // force.
        graphics->SetResolution(RowIndex(resolutionDropdown, gameSettings.resolution));
        graphics->SetScreenMode(RowIndex(screenModeDropdown, gameSettings.screenMode));
        graphics->SetvSync(RowIndex(vSyncDropdown, gameSettings.vSync));
    }

    // Unlike the rows above, sliders and toggles have no direct calls to a manager after them:
    // their values travel on only through the handlers bound at the top.
    SetSlider(musicVolumeSlider, gameSettings.musicVolume);
    SetSlider(sfxVolumeSlider, gameSettings.sfxVolume);
    SetSlider(ambientVolumeSlider, gameSettings.ambientVolume);
    SetSlider(cameraSensitivitySlider, gameSettings.cameraSensitivity);

    SetToggle(invertXToggle, gameSettings.invertX);
    SetToggle(invertYToggle, gameSettings.invertY);
    SetToggle(enableHdrToggle, gameSettings.enableHdr);
    SetToggle(enablePostProcessingToggle, gameSettings.enablePostProcessing);
    SetToggle(enableShadowsToggle, gameSettings.enableShadows);
    SetToggle(enableFogToggle, gameSettings.enableFog);
    SetToggle(enableHighResToggle, gameSettings.enableHighRes);
}

// Builds the record from what the widgets show, not from what was loaded. `s` starts at the
// defaults, so a field whose widget is missing is stored with its default and not with the value
// saved earlier. Language and subtitles are not part of the stored line.
GameSettings GameSettingsUi::SaveGameSettings() {
    GameSettings s;
    s.resolution = RowIndex(resolutionDropdown, s.resolution);
    s.screenMode = RowIndex(screenModeDropdown, s.screenMode);
    s.vSync = RowIndex(vSyncDropdown, s.vSync);
    s.musicVolume = SliderValue(musicVolumeSlider, s.musicVolume);
    s.sfxVolume = SliderValue(sfxVolumeSlider, s.sfxVolume);
    s.ambientVolume = SliderValue(ambientVolumeSlider, s.ambientVolume);
    s.cameraSensitivity = SliderValue(cameraSensitivitySlider, s.cameraSensitivity);
    s.invertX = ToggleOn(invertXToggle, s.invertX);
    s.invertY = ToggleOn(invertYToggle, s.invertY);
    s.enableHdr = ToggleOn(enableHdrToggle, s.enableHdr);
    s.enablePostProcessing = ToggleOn(enablePostProcessingToggle, s.enablePostProcessing);
    s.enableShadows = ToggleOn(enableShadowsToggle, s.enableShadows);
    s.enableFog = ToggleOn(enableFogToggle, s.enableFog);
    s.enableHighRes = ToggleOn(enableHighResToggle, s.enableHighRes);
    engine::Preferences::SetString(GameSettings::SETTINGS_SAVE_TAG, s.Serialize());
    engine::Preferences::Save();
    return s;
}

void GameSettingsUi::OnLanguageChanged(float value) {
    // Two entries: 0 selects English, anything else Arabic, matching the row value set in
    // Initialize.
    localization::LocalizationManager::SetCurrentLanguage(Index(value) == 0 ? "English" : "Arabic");
}

void GameSettingsUi::OnSubtitleToggleChanged(bool value) {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSubtitles(value);
}

void GameSettingsUi::OnResolutionChanged(float value) {
    // The row's float becomes an entry number, 2.0 giving 2; what that entry stands for is left to
    // the graphics manager.
    if (GraphicsManager* graphics = GraphicsManager::Instance()) graphics->SetResolution(Index(value));
}

void GameSettingsUi::OnScreenModeChanged(float value) {
    if (GraphicsManager* graphics = GraphicsManager::Instance()) graphics->SetScreenMode(Index(value));
}

void GameSettingsUi::OnvSyncChanged(float value) {
    if (GraphicsManager* graphics = GraphicsManager::Instance()) graphics->SetvSync(Index(value));
}

void GameSettingsUi::OnMusicVolumeChanged(float value) {
    // Slider values are passed on unscaled, here and in the two volume handlers below, so the
    // slider's range has to be the one the sound manager expects.
    if (SoundManager* sound = SoundManager::Instance()) sound->SetMusicVolume(value);
}

void GameSettingsUi::OnSfxVolumeChanged(float value) {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSfxVolume(value);
}

void GameSettingsUi::OnAmbientVolumeChanged(float value) {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetAmbientVolume(value);
}

void GameSettingsUi::OnCamSensitivityChanged(float value) {
    if (InputManager* input = InputManager::Instance()) input->SetCameraSensitivity(value);
}

void GameSettingsUi::OnInvertXToggleChanged(bool value) {
    if (InputManager* input = InputManager::Instance()) input->SetInvertY(value);
}

void GameSettingsUi::OnInvertYToggleChanged(bool value) {
    if (InputManager* input = InputManager::Instance()) input->SetInvertX(value);
}

void GameSettingsUi::OnEnableHdrChanged(bool value) { engine::RenderPipeline::Active()->SetHdr(value); }

void GameSettingsUi::OnEnablePostProcessingChanged(bool value) {
    // With no setter in the scene nothing happens here; one that arrives later takes the switch
    // from the current settings on its first frame.
    if (CameraQualitySetter* camera = CameraQualitySetter::Instance()) camera->UpdateEnablePostProcessing(value);
}

void GameSettingsUi::OnEnableShadowsChanged(bool value) {
    // Shadows are held in two places that have to change together: the pipeline's distance, 100 or
    // 0, and the camera's own flag. The distance is set even when the scene has no camera setter.
    engine::RenderPipeline::Active()->SetShadowDistance(value ? SHADOW_DISTANCE_ON : 0.0f);
    if (CameraQualitySetter* camera = CameraQualitySetter::Instance()) camera->UpdateEnableShadows(value);
}

// The player's switch outlives the scene: every scene sets its own fog as it starts, and the
// switch decides whether any of it shows.
void GameSettingsUi::OnEnableFogChanged(bool value) { engine::RenderSettings::SetFogAllowed(value); }

void GameSettingsUi::OnEnableHighResChanged(bool value) {
    // The scale counts per axis: for a 1920 by 1080 picture, 0.5 means rendering 960 by 540.
    engine::RenderPipeline::Active()->SetRenderScale(value ? 1.0f : LOW_RENDER_SCALE);
}

}  // namespace game
