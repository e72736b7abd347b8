/*
 * Plays the story text over silenced ambient and effects sound, then hands over to the HUD. Frames
 * advance the shared fade phases until they end in SkipSplash. Three flags keep the sound right:
 * _started holds back silencing until the first-frame step, _silenced says whether there are
 * levels to give back, and _ended stops the story from silencing again.
 */
#include "game/core/StoryPanel.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/FadePhases.h"
#include "game/settings/GameSettings.h"
#include "game/settings/OptionsMenuPanel.h"
#include "game/settings/SoundManager.h"
#include "game/ui/panels/PanelsManager.h"

namespace game {

void RegisterStoryPanelEnums() {
    engine::RegisterEnum<StoryPanel::Phase>({{"StartWait", StoryPanel::Phase::StartWait},
                                             {"FadeIn", StoryPanel::Phase::FadeIn},
                                             {"Wait", StoryPanel::Phase::Wait},
                                             {"FadeOut", StoryPanel::Phase::FadeOut}});
}

void StoryPanel::Reflect(engine::TypeBuilder<StoryPanel>& t) {
    RegisterStoryPanelEnums();
    t.Inherit<Panel>()
        .Field("_startWaitTime", &StoryPanel::_startWaitTime)
        .Field("_fadeTime", &StoryPanel::_fadeTime)
        .Field("_splashScreenTime", &StoryPanel::_splashScreenTime)
        .Field("_textCg", &StoryPanel::_textCg)
        .Field("_phase", &StoryPanel::_phase)
        .Field("waitTimer", &StoryPanel::waitTimer)
        .Field("_prevAmbientVol", &StoryPanel::_prevAmbientVol)
        .Field("_prevSfxVol", &StoryPanel::_prevSfxVol)
        .Method("SkipSplash", &StoryPanel::SkipSplash);
}

// The scene is drawn once before any first-frame step runs: a text authored visible would flash.
void StoryPanel::OnWake() {
    Panel::OnWake();
    SetAlpha(0.0f);
}

void StoryPanel::OnEnabled() {
    Panel::OnEnabled();
    // The first enabling comes before the first-frame step, so it leaves the sound alone and
    // OnFirstFrame silences it. Later enablings of an unfinished story silence it here.
    if (_started && !_ended) SilenceAmbientAndEffects();
}

void StoryPanel::OnFirstFrame() {
    Panel::OnFirstFrame();
    SetAlpha(0.0f);
    _started = true;
    if (!_ended) SilenceAmbientAndEffects();
}

void StoryPanel::OnFrame() {
    if (_ended) return;
    const bool over = StepFadePhases(
        _phase, waitTimer, [this] { return _alpha; }, [this](float alpha) { SetAlpha(alpha); },
        FadeTimes{_startWaitTime, _fadeTime, _splashScreenTime}, engine::Time::DeltaTime());
    if (over) SkipSplash();
}

void StoryPanel::OnDisabled() { RestoreAmbientAndEffects(); }

void StoryPanel::SkipSplash() {
    // The order matters: with _ended set first, an enabling from here on cannot silence the sound
    // again. The levels are restored before the HUD is requested, and when hiding the panel then
    // runs OnDisabled, the second restore finds _silenced false and does nothing.
    _ended = true;
    RestoreAmbientAndEffects();
    // Showing the HUD hides this panel, which stops the phases.
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::IngameUi);
}

void StoryPanel::SetAlpha(float alpha) {
    _alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    if (engine::CanvasGroup* cg = _textCg.Get()) cg->alpha = _alpha;
}

void StoryPanel::SilenceAmbientAndEffects() {
    if (_silenced) return;
    // The levels to return to come from the player's settings and not from the sound manager. With
    // ambient at 0.8, the manager is given 0 now and 0.8 again at the end.
    const GameSettings settings = OptionsMenuPanel::CurrentGameSettings();
    _prevAmbientVol = settings.ambientVolume;
    _prevSfxVol = settings.sfxVolume;
    SoundManager* sound = SoundManager::Instance();
    // Without a sound manager nothing was changed, so _silenced stays false and a later restore
    // writes nothing.
    if (!sound) return;
    sound->SetAmbientVolume(0.0f);
    sound->SetSfxVolume(0.0f);
    _silenced = true;
}

void StoryPanel::RestoreAmbientAndEffects() {
    if (!_silenced) return;
    // Cleared first, so one silencing is answered by at most one restore.
    _silenced = false;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetAmbientVolume(_prevAmbientVol);
        sound->SetSfxVolume(_prevSfxVol);
    }
}

}  // namespace game
