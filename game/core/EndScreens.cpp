/*
 * Runs the screens that end a stretch of play. Button handlers on the win and lose panels pass the
 * choice to GameManager or LevelLoader, and a listener on the character's abilities raises the
 * lose panel. The two credits rolls share StepCreditsRoll for the movement, while each keeps its
 * own state and ease-in timer. Both move through their states in one direction, and the last state
 * does nothing, so the way back to the main menu is taken once per roll.
 */
#include "game/core/EndScreens.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "game/core/GameManager.h"
#include "game/core/LevelLoader.h"
#include "game/ui/panels/PanelsManager.h"
#include "packages/character/Ability.h"
#include "packages/character/DieAbility.h"
#include "packages/character/CharacterLocomotion.h"

namespace game {

// ---- Win and lose screens ----

void WinScreenPanel::Reflect(engine::TypeBuilder<WinScreenPanel>& t) {
    t.Inherit<Panel>().Field("_restartButton", &WinScreenPanel::_restartButton).Field("_nextlevel", &WinScreenPanel::_nextlevel);
}

void WinScreenPanel::OnWake() {
    Panel::OnWake();
    if (engine::Button* b = _restartButton.Get()) b->onClick.AddListener(this, &WinScreenPanel::Restart);
    if (engine::Button* b = _nextlevel.Get()) b->onClick.AddListener(this, &WinScreenPanel::NextLevel);
}

void WinScreenPanel::Restart() {
    // RegisterLevelCompleted leaves the game at PAUSED_TIME_SCALE when it opens this panel, so
    // normal time has to come back before play goes on.
    engine::Time::SetTimeScale(1.0f);
    if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
}

void WinScreenPanel::NextLevel() {
    engine::Time::SetTimeScale(1.0f);
    // Advances the place in the level list, not a build index: finishing level 2 makes the current
    // level 3, while the scene loaded next is the hub. RegisterLevelCompleted counts on from this
    // number when the next level is done.
    if (GameManager* gm = GameManager::Instance()) gm->IncreamentCurrentLevel();
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadLevel(GameManager::CITY_HUB_LEVEL_INDEX);
}

void DeathScreenPanel::Reflect(engine::TypeBuilder<DeathScreenPanel>& t) {
    t.Inherit<Panel>()
        .Field("_restartButton", &DeathScreenPanel::_restartButton)
        .Field("_backToMainMenuButton", &DeathScreenPanel::_backToMainMenuButton);
}

void DeathScreenPanel::OnWake() {
    Panel::OnWake();
    if (engine::Button* b = _restartButton.Get()) b->onClick.AddListener(this, &DeathScreenPanel::Restart);
    if (engine::Button* b = _backToMainMenuButton.Get()) b->onClick.AddListener(this, &DeathScreenPanel::BackToMainMenu);
}

void DeathScreenPanel::Restart() {
    // No time scale is set in this panel's handlers because RestartLevel and LoadMainMenuScene
    // both set it to 1 themselves.
    if (GameManager* gm = GameManager::Instance()) gm->RestartLevel();
}

void DeathScreenPanel::BackToMainMenu() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadMainMenuScene();
}

// ---- Death ----

void ShowDeathScreen::OnWake() {
    if (auto* locomotion = Object().GetComponent<character::CharacterLocomotion>())
        locomotion->onAbilityActive.AddListener(this, &ShowDeathScreen::OnAbilityActivated);
}

void ShowDeathScreen::OnAbilityActivated(character::Ability* ability, bool) {
    // The signal carries a general Ability, so the cast picks out the death ability and lets the
    // others pass without effect.
    if (ability && dynamic_cast<character::DieAbility*>(ability)) {
        if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::LoseScreen);
    }
}

// ---- Credits ----

bool StepCreditsRoll(engine::RectLayout* roll, const engine::RectLayout* endMarker, float speed, float& t, float dt) {
    // t counts seconds and doubles as the speed factor. It stops growing once it reaches 1 but can
    // overshoot by part of a frame, hence the clamp below. With speed 100, dt 0.02 and t now 0.5,
    // the roll moves 100 * 0.02 * 0.5 = 1 pixel; at full speed it moves 2.
    if (t < 1.0f) t += dt;
    if (roll) roll->anchoredPosition.y -= speed * dt * std::clamp(t, 0.0f, 1.0f);
    // Without an end marker this stays false and the roll goes on for as long as it is stepped.
    return endMarker && endMarker->ScreenRect().Top() < 0.0f;
}

void CreditsRoll::Reflect(engine::TypeBuilder<CreditsRoll>& t) {
    engine::RegisterEnum<RollState>(
        {{"CreditsRolling", RollState::CreditsRolling}, {"Finish", RollState::Finish}, {"BackToMainMenu", RollState::BackToMainMenu}});
    t.Field("_rollState", &CreditsRoll::_rollState)
        .Field("_rollTr", &CreditsRoll::_rollTr)
        .Field("_rollingSpeed", &CreditsRoll::_rollingSpeed)
        .Field("_rollEndTr", &CreditsRoll::_rollEndTr)
        .Field("t", &CreditsRoll::t);
}

void CreditsRoll::OnWake() {
    // Remembers the untouched layout position; OnEnabled needs it to put the text back after an
    // earlier roll has moved it.
    if (engine::RectLayout* roll = _rollTr.Get()) _rollStartPosition = roll->anchoredPosition;
}

void CreditsRoll::OnEnabled() {
    // Each showing starts over. Without the reset a second visit would find the state still at
    // BackToMainMenu and the text scrolled away.
    t = 0.0f;
    _rollState = RollState::CreditsRolling;
    if (engine::RectLayout* roll = _rollTr.Get()) roll->anchoredPosition = _rollStartPosition;
}

void CreditsRoll::OnFrame() {
    if (_rollState == RollState::CreditsRolling) {
        if (StepCreditsRoll(_rollTr.Get(), _rollEndTr.Get(), _rollingSpeed, t, engine::Time::DeltaTime())) _rollState = RollState::Finish;
    }
    // A separate test, not an else, so the frame that ends the roll also switches the panel.
    if (_rollState == RollState::Finish) {
        // The state changes before the call, so a reset by OnEnabled during the call would not be
        // overwritten.
        _rollState = RollState::BackToMainMenu;
        if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::MainMenu);
    }
}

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
        if (waitTimer < _waitBeforeRollingCredits) {
            engine::CanvasGroup* cg = _VictoryCG.Get();
            // With a fade time of 2 s and a frame of 0.02 s the alpha gains 0.01 per frame and is
            // full after 2 s, leaving the rest of the 4 s wait as a hold. A fade time of zero or
            // less becomes a tiny divisor, which avoids dividing by zero.
            if (cg && cg->alpha < 1.0f) cg->alpha += dt / (_vectoryTextFadeTime > 0.0f ? _vectoryTextFadeTime : 0.0001f);
            waitTimer += dt;
            return;
        }
        _rollState = RollState::CreditsRolling;
    }
    if (_rollState == RollState::CreditsRolling) {
        if (!StepCreditsRoll(_rollTr.Get(), _rollEndTr.Get(), _rollingSpeed, t, dt)) return;
        _rollState = RollState::Finish;
    }
    if (_rollState == RollState::Finish) {
        // Leaving Finish first keeps later frames from asking again while the scene change is
        // still under way.
        _rollState = RollState::LoadingMainMenuLevel;
        if (GameManager* gm = GameManager::Instance()) gm->LoadMainMenuScene();
    }
}

}  // namespace game
