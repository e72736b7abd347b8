/*
 * Steps the game-won scene through its states, from the waiting victory text to the rolling
 * credits and the request for the main menu. The states are tested by separate ifs in order, so a
 * state that ends passes straight on to the next within the same frame. LoadingMainMenuLevel has
 * no branch, which makes it the resting state.
 */
#include "game/core/VictorySceneCreditsRoll.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "game/core/CreditsRoll.h"
#include "game/core/GameManager.h"

namespace game {

void VictorySceneCreditsRoll::Reflect(engine::TypeBuilder<VictorySceneCreditsRoll>& t) {
    engine::RegisterEnum<RollState>({{"StartWait", RollState::StartWait},
                                     {"CreditsRolling", RollState::CreditsRolling},
                                     {"Finish", RollState::Finish},
                                     {"LoadingMainMenuLevel", RollState::LoadingMainMenuLevel}});
    t.Field("_rollState", &VictorySceneCreditsRoll::_rollState)
        .Field("_waitBeforeRollingCredits", &VictorySceneCreditsRoll::_waitBeforeRollingCredits)
        .Field("_vectoryTextFadeTime", &VictorySceneCreditsRoll::_vectoryTextFadeTime)
        .Field("_VictoryCG", &VictorySceneCreditsRoll::_VictoryCG)
        .Field("_rollTr", &VictorySceneCreditsRoll::_rollTr)
        .Field("_rollEndTr", &VictorySceneCreditsRoll::_rollEndTr)
        .Field("_rollingSpeed", &VictorySceneCreditsRoll::_rollingSpeed)
        .Field("waitTimer", &VictorySceneCreditsRoll::waitTimer)
        .Field("t", &VictorySceneCreditsRoll::t);
}

void VictorySceneCreditsRoll::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    if (_rollState == RollState::StartWait) {
        // The fade happens only inside this wait. With the defaults the text gains 0.05 alpha in a
        // 0.1 s frame and is full after 2 s of the 4; a wait shorter than the fade would leave it
        // partly transparent.
        if (waitTimer < _waitBeforeRollingCredits) {
            engine::CanvasGroup* cg = _VictoryCG.Get();
            // The tiny divisor stands in for a fade time of zero or less, avoiding a division by
            // zero and showing the text practically at once.
            if (cg && cg->alpha < 1.0f) cg->alpha += dt / (_vectoryTextFadeTime > 0.0f ? _vectoryTextFadeTime : 0.0001f);
            waitTimer += dt;
            return;
        }
        _rollState = RollState::CreditsRolling;
    }
    if (_rollState == RollState::CreditsRolling) {
        // A false result means the credits are still rolling, so the state is kept for the next
        // frame.
        if (!StepCreditsRoll(_rollTr.Get(), _rollEndTr.Get(), _rollingSpeed, t, dt)) return;
        _rollState = RollState::Finish;
    }
    if (_rollState == RollState::Finish) {
        // Advanced before the call, so the menu is requested at most once, even when there is no
        // game manager to take the request.
        _rollState = RollState::LoadingMainMenuLevel;
        if (GameManager* gm = GameManager::Instance()) gm->LoadMainMenuScene();
    }
}

}  // namespace game
