#pragma once
// The main menu's credits: the text scrolls up the screen, easing in over its first second,
// until its end marker passes the top edge; then the main menu comes back. Each time the credits
// panel is shown the roll starts again from the top.
//
// UI positions are in screen pixels with y growing downwards, so "up" lowers the y.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class RectLayout;
}  // namespace engine

namespace game {

// One frame of a roll: ease in over the first second, move up; true once the end marker is past
// the top. Shared with the victory credits.
bool StepCreditsRoll(engine::RectLayout* roll, const engine::RectLayout* endMarker, float speed, float& t, float dt);

class CreditsRoll : public engine::Behaviour {
public:
    enum class RollState { CreditsRolling, Finish, BackToMainMenu };
    static void Reflect(engine::TypeBuilder<CreditsRoll>& t);

    RollState State() const { return _rollState; }

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    RollState _rollState = RollState::CreditsRolling;
    engine::Ref<engine::RectLayout> _rollTr;
    float _rollingSpeed = 0.03f;  // pixels a second at full speed
    engine::Vector2 _rollStartPosition;
    engine::Ref<engine::RectLayout> _rollEndTr;
    float t = 0.0f;  // ease-in time, 0 to 1
};

}  // namespace game
