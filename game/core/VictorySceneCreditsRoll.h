#pragma once
// The game-won scene: the victory text fades in while the credits wait, then the credits roll
// as in the main menu, and the main menu loads once their end marker passes the top edge. Runs
// once per visit of the scene.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class CanvasGroup;
class RectLayout;
}  // namespace engine

namespace game {

class VictorySceneCreditsRoll : public engine::Behaviour {
public:
    enum class RollState { StartWait, CreditsRolling, Finish, LoadingMainMenuLevel };
    static void Reflect(engine::TypeBuilder<VictorySceneCreditsRoll>& t);

    RollState State() const { return _rollState; }

protected:
    void OnFrame() override;

private:
    RollState _rollState = RollState::StartWait;
    float _waitBeforeRollingCredits = 4.0f;
    float _vectoryTextFadeTime = 2.0f;
    engine::Ref<engine::CanvasGroup> _VictoryCG;
    engine::Ref<engine::RectLayout> _rollTr;
    engine::Ref<engine::RectLayout> _rollEndTr;
    float _rollingSpeed = 0.03f;
    float waitTimer = 0.0f;
    float t = 0.0f;
};

}  // namespace game
