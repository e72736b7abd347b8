/*
 * Runs a splash picture through its timed phases and then requests the next scene. OnFrame feeds
 * the frame time to the shared StepFadePhases, which works on this object's phase, timer and
 * alpha. When the phases are over it goes through SkipSplash, the same exit a skip uses, so
 * _nextSceneRequested guards both routes.
 */
#include "game/core/SplashScreen.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/FadePhases.h"
#include "game/core/LevelLoader.h"

namespace game {

void RegisterSplashScreenEnums() {
    engine::RegisterEnum<SplashScreen::Phase>({{"StartWait", SplashScreen::Phase::StartWait},
                                               {"FadeIn", SplashScreen::Phase::FadeIn},
                                               {"Wait", SplashScreen::Phase::Wait},
                                               {"FadeOut", SplashScreen::Phase::FadeOut}});
}

void SplashScreen::Reflect(engine::TypeBuilder<SplashScreen>& t) {
    // The phase names are registered before the _phase field is described.
    RegisterSplashScreenEnums();
    t.Field("_nextSceneIndex", &SplashScreen::_nextSceneIndex)
        .Field("_splashScreenTime", &SplashScreen::_splashScreenTime)
        .Field("_startWaitTime", &SplashScreen::_startWaitTime)
        .Field("_fadeTime", &SplashScreen::_fadeTime)
        .Field("_cg", &SplashScreen::_cg)
        .Field("_showLoadScreen", &SplashScreen::_showLoadScreen)
        .Field("_phase", &SplashScreen::_phase)
        .Field("waitTimer", &SplashScreen::waitTimer)
        .Method("SkipSplash", &SplashScreen::SkipSplash);
}

// Starts invisible, so a picture authored at full alpha does not show before the start wait is
// over.
void SplashScreen::OnWake() { SetAlpha(0.0f); }

void SplashScreen::OnFrame() {
    if (_nextSceneRequested) return;
    if (RunPhases(engine::Time::DeltaTime())) SkipSplash();
}

bool SplashScreen::RunPhases(float dt) {
    return StepFadePhases(
        _phase, waitTimer, [this] { return _alpha; }, [this](float alpha) { SetAlpha(alpha); },
        FadeTimes{_startWaitTime, _fadeTime, _splashScreenTime}, dt);
}

void SplashScreen::SetAlpha(float alpha) {
    // Clamped before it is stored, so a fade step that overshoots to 1.03 reads back as exactly 1.
    _alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    if (engine::CanvasGroup* cg = _cg.Get()) cg->alpha = _alpha;
}

void SplashScreen::SkipSplash() {
    if (_nextSceneRequested) return;
    // Set before the load is asked for, so a further call stops at the check above, and OnFrame no
    // longer steps the phases.
    _nextSceneRequested = true;
    // Without a level loader (a scene tried on its own) the screen still moves on, directly.
    if (_showLoadScreen) {
        if (LevelLoader* loader = LevelLoader::Instance()) {
            loader->LoadLevel(_nextSceneIndex);
            return;
        }
    }
    engine::Scenes::Load(_nextSceneIndex);
}

}  // namespace game
