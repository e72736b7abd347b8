#pragma once
// The wait, fade in, hold and fade out that the start-up pictures and the headquarters story text
// share. Each owner keeps its own Phase enumeration (StartWait, FadeIn, Wait, FadeOut) and its
// timer; this is the one place that says how a frame moves them on.
//
// A phase that is over hands the rest of its frame to the next one, so the whole sequence lasts
// the sum of its times at any frame rate. The alpha moves by dt / fade time per frame and is
// clamped by the owner's setter; a fade time of zero or less cuts instead of dividing by it.
namespace game {

struct FadeTimes {
    float startWait = 0.5f;  // seconds before the fade in
    float fade = 2.0f;       // seconds of each fade
    float hold = 4.0f;       // seconds fully visible
};

// One frame of the sequence. `setAlpha(value)` stores the new alpha (clamped to 0..1) so that
// `alpha` reads it back. True once the fade out is over, and on every frame after that.
template <class Phase, class Alpha, class SetAlpha>
bool StepFadePhases(Phase& phase, float& waitTimer, const Alpha& alpha, SetAlpha&& setAlpha, const FadeTimes& times, float dt) {
    const float fadeStep = times.fade > 0.0f ? dt / times.fade : 1.0f;
    switch (phase) {
        case Phase::StartWait:
            if (waitTimer < times.startWait) {
                waitTimer += dt;
                return false;
            }
            phase = Phase::FadeIn;
            waitTimer = 0.0f;
            [[fallthrough]];
        case Phase::FadeIn:
            if (alpha() < 1.0f) {
                setAlpha(alpha() + fadeStep);
                return false;
            }
            phase = Phase::Wait;
            [[fallthrough]];
        case Phase::Wait:
            if (waitTimer < times.hold) {
                waitTimer += dt;
                return false;
            }
            phase = Phase::FadeOut;
            [[fallthrough]];
        case Phase::FadeOut:
            if (alpha() > 0.0f) {
                setAlpha(alpha() - fadeStep);
                return false;
            }
            return true;
    }
    return false;
}

}  // namespace game
