/*
 * Fades a black image by changing its canvas group's alpha a little each frame: out of black after
 * waking, and into black on request. Both fades are routines that write the same alpha, so
 * FadeToBlack stops the opening one before starting its own.
 */
#include "game/ui/panels/FadeFromBlack.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void FadeFromBlack::Reflect(engine::TypeBuilder<FadeFromBlack>& t) {
    t.Field("_blackImageCG", &FadeFromBlack::_blackImageCG).Field("_fadeTime", &FadeFromBlack::_fadeTime);
}

void FadeFromBlack::OnWake() {
    // A wake that finds _faded set leaves the alpha alone and starts no opening fade.
    if (_faded) return;
    _faded = true;
    if (engine::CanvasGroup* cg = _blackImageCG.Get()) cg->alpha = 1.0f;
    _fadeIn = StartRoutine(FadeIn());
}

engine::Routine FadeFromBlack::FadeIn() {
    co_await engine::WaitSeconds(OPENING_HOLD_SECONDS);
    for (;;) {
        engine::CanvasGroup* cg = _blackImageCG.Get();
        if (!cg) co_return;
        if (cg->alpha <= 0.0f) break;
        // With a fade time of 2 s and a 0.02 s frame, alpha drops by 0.01, about 100 frames in
        // all. The tiny substitute for a zero or negative time avoids dividing by zero and ends
        // the fade in practically one step.
        cg->alpha -= engine::Time::DeltaTime() / (_fadeTime > 0.0f ? _fadeTime : 0.0001f);
        if (cg->alpha <= 0.0f) break;
        co_await engine::NextFrame();
    }
    Object().SetActive(false);
}

void FadeFromBlack::FadeToBlack(std::function<void()> onFadeComplete, float fadeTime) {
    if (engine::CanvasGroup* cg = _blackImageCG.Get()) cg->alpha = 0.0f;
    Object().SetActive(true);
    // A fade out wins over an opening fade still clearing: the screen goes black and the caller
    // hears about it.
    StopRoutine(_fadeIn);
    StartRoutine(FadeOut(std::move(onFadeComplete), fadeTime));
}

// The callback is taken by value because the routine outlives the call that started it.
engine::Routine FadeFromBlack::FadeOut(std::function<void()> onFadeComplete, float fadeTime) {
    for (;;) {
        engine::CanvasGroup* cg = _blackImageCG.Get();
        if (!cg) co_return;
        if (cg->alpha >= 1.0f) break;
        cg->alpha += engine::Time::DeltaTime() / (fadeTime > 0.0f ? fadeTime : 0.0001f);
        // Waiting before the next test lets a frame pass at full black before the callback runs.
        co_await engine::NextFrame();
    }
    if (onFadeComplete) onFadeComplete();
}

}  // namespace game
