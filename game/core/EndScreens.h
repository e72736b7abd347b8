#pragma once
// The screens that close a stretch of play: win, lose, the main menu's credits roll and the
// victory credits of the game-won scene.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
class CanvasGroup;
class RectLayout;
}  // namespace engine
namespace character {
class Ability;
}

namespace game {

class WinScreenPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<WinScreenPanel>& t);
    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::Button> _nextlevel;

protected:
    void OnWake() override;

private:
    void Restart();
    void NextLevel();
};

class DeathScreenPanel : public Panel {
public:
    static void Reflect(engine::TypeBuilder<DeathScreenPanel>& t);
    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::Button> _backToMainMenuButton;

protected:
    void OnWake() override;

private:
    void Restart();
    void BackToMainMenu();
};

// On the player character: the death ability starting (or stopping) shows the lose screen.
class ShowDeathScreen : public engine::Behaviour {
public:
    void OnAbilityActivated(character::Ability* ability, bool active);

protected:
    void OnWake() override;
};

// Credits text scrolled up the screen until its end marker passes the top edge. UI positions are
// in screen pixels with y growing downwards, so "up" lowers the y.
class CreditsRoll : public engine::Behaviour {
public:
    enum class RollState { CreditsRolling, Finish, BackToMainMenu };
    static void Reflect(engine::TypeBuilder<CreditsRoll>& t);

    RollState _rollState = RollState::CreditsRolling;
    engine::Ref<engine::RectLayout> _rollTr;
    float _rollingSpeed = 0.03f;
    engine::Ref<engine::RectLayout> _rollEndTr;
    float t = 0.0f;

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    engine::Vector2 _rollStartPosition;
};

class VictorySceneCreditsRoll : public engine::Behaviour {
public:
    enum class RollState { StartWait, CreditsRolling, Finish, LoadingMainMenuLevel };
    static void Reflect(engine::TypeBuilder<VictorySceneCreditsRoll>& t);

    RollState _rollState = RollState::StartWait;
    float _waitBeforeRollingCredits = 4.0f;
    float _vectoryTextFadeTime = 2.0f;
    engine::Ref<engine::CanvasGroup> _VictoryCG;
    engine::Ref<engine::RectLayout> _rollTr;
    engine::Ref<engine::RectLayout> _rollEndTr;
    float _rollingSpeed = 0.03f;
    float waitTimer = 0.0f;
    float t = 0.0f;

protected:
    void OnFrame() override;
};

// One step of a roll: ease in over the first second, move up; true once the end marker is past the top.
bool StepCreditsRoll(engine::RectLayout* roll, const engine::RectLayout* endMarker, float speed, float& t, float dt);

}  // namespace game
