#pragma once
// A full-screen black image that fades the scene in when it starts, and can fade it out again.
#include <functional>

#include "engine/core/EngineObject.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class CanvasGroup;
}  // namespace engine

namespace game {

class FadeFromBlack : public engine::Behaviour {
public:
    static constexpr float OPENING_HOLD_SECONDS = 0.6f;
    static void Reflect(engine::TypeBuilder<FadeFromBlack>& t);

    void FadeToBlack(std::function<void()> onFadeComplete, float fadeTime);

protected:
    void OnWake() override;

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut(std::function<void()> onFadeComplete, float fadeTime);

    engine::Ref<engine::CanvasGroup> _blackImageCG;  // alpha 1 is black
    float _fadeTime = 1.0f;                          // of the opening fade
    bool _faded = false;
    engine::RoutineHandle _fadeIn;
};

}  // namespace game
