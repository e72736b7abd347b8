#pragma once
// A start-up screen's picture: it waits, fades in, stays, fades out and then hands over to the
// scene that follows, directly or through the level loader's transition and loading panel.
//
// The phases run on the scaled frame time. A phase that is over hands the rest of its frame to the
// next one, so the screen lasts the sum of its times at any frame rate: with the defaults the
// picture is invisible for 0.5 s, fully visible from about 2.5 s to 6.5 s, and the next scene is
// asked for at about 8.5 s.
//
// The next scene is asked for once per life of the screen, whether by the end of the phases or by
// SkipSplash (a skip button): a build index the build list does not have is then reported once
// instead of every frame, and a skip pressed as the fade ends does not load twice.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class CanvasGroup;
}  // namespace engine

namespace game {

class SplashScreen : public engine::Behaviour {
public:
    enum class Phase { StartWait, FadeIn, Wait, FadeOut };

    static void Reflect(engine::TypeBuilder<SplashScreen>& t);

    void SkipSplash();

    Phase CurrentPhase() const { return _phase; }
    // The picture's alpha as the phases set it (also without a group to show it on).
    float Alpha() const { return _alpha; }
    bool NextSceneRequested() const { return _nextSceneRequested; }

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    // One frame of the phase machine; true once the phases are over.
    bool RunPhases(float dt);
    void SetAlpha(float alpha);

    int _nextSceneIndex = 0;
    float _splashScreenTime = 4.0f;
    float _startWaitTime = 0.5f;
    float _fadeTime = 2.0f;
    engine::Ref<engine::CanvasGroup> _cg;
    bool _showLoadScreen = false;
    Phase _phase = Phase::StartWait;
    float waitTimer = 0.0f;

    float _alpha = 0.0f;
    bool _nextSceneRequested = false;
};

void RegisterSplashScreenEnums();

}  // namespace game
