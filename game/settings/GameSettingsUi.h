#pragma once
// The options screen's widgets and what each one changes, as the moment it changes:
//
//   language            option row  the interface language (the stored "Language" is left alone)
//   subtitlesToggle     toggle      the sound manager's subtitles switch (not in the record)
//   resolutionDropdown, screenModeDropdown, vSyncDropdown
//                       option rows the window (GraphicsManager)
//   music / sfx / ambientVolumeSlider
//                       sliders     the mixer levels (SoundManager)
//   cameraSensitivitySlider         the input manager's look multiplier
//   invertXToggle, invertYToggle    the input manager's look inversion, crossed: the toggle stored
//                                   as invertX inverts the vertical look and the one stored as
//                                   invertY the horizontal look (stored lines rely on the fields;
//                                   the screen labels each toggle by the axis it really inverts)
//   enableHdrToggle, enablePostProcessingToggle, enableShadowsToggle, enableFogToggle,
//   enableHighResToggle             the render switches (pipeline, camera, fog)
//
// Initialize binds every widget to its handler and shows a record: option rows are set without
// raising anything (the window is asked for the shown entries directly), while a slider or toggle
// whose value really changes raises its notification, so its handler applies the stored value.
// Binding again on each Initialize replaces the earlier binding, so a change is applied once.
#include "engine/core/EngineObject.h"
#include "game/settings/GameSettings.h"

namespace engine {
template <class R>
class RecordBuilder;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class ButtonGroup;

class GameSettingsUi {
public:
    static void Reflect(engine::RecordBuilder<GameSettingsUi>& r);

    // Handlers run only while `owner` lives (the options panel that holds this record).
    void SetOwner(const engine::EngineObject* owner) { _owner = owner; }

    void Initialize(const GameSettings& gameSettings);
    // The widgets read back into a record, stored under "Settings" and written to disk at once.
    GameSettings SaveGameSettings();

    void OnLanguageChanged(float value);
    void OnSubtitleToggleChanged(bool value);
    void OnResolutionChanged(float value);
    void OnScreenModeChanged(float value);
    void OnvSyncChanged(float value);
    void OnMusicVolumeChanged(float value);
    void OnSfxVolumeChanged(float value);
    void OnAmbientVolumeChanged(float value);
    void OnCamSensitivityChanged(float value);
    void OnInvertXToggleChanged(bool value);
    void OnInvertYToggleChanged(bool value);
    void OnEnableHdrChanged(bool value);
    void OnEnablePostProcessingChanged(bool value);
    void OnEnableShadowsChanged(bool value);
    void OnEnableFogChanged(bool value);
    void OnEnableHighResChanged(bool value);

    engine::Ref<ButtonGroup> language;
    engine::Ref<engine::Toggle> subtitlesToggle;
    engine::Ref<ButtonGroup> resolutionDropdown;
    engine::Ref<ButtonGroup> screenModeDropdown;
    engine::Ref<ButtonGroup> vSyncDropdown;
    engine::Ref<engine::Slider> musicVolumeSlider;
    engine::Ref<engine::Slider> sfxVolumeSlider;
    engine::Ref<engine::Slider> ambientVolumeSlider;
    engine::Ref<engine::Slider> cameraSensitivitySlider;
    engine::Ref<engine::Toggle> invertXToggle;
    engine::Ref<engine::Toggle> invertYToggle;
    engine::Ref<engine::Toggle> enableHdrToggle;
    engine::Ref<engine::Toggle> enablePostProcessingToggle;
    engine::Ref<engine::Toggle> enableShadowsToggle;
    engine::Ref<engine::Toggle> enableFogToggle;
    engine::Ref<engine::Toggle> enableHighResToggle;

private:
    void BindAll();

    const engine::EngineObject* _owner = nullptr;
};

}  // namespace game
