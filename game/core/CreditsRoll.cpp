/*
 * Scrolls the credits and returns to the main menu. Waking records the start position, enabling
 * restores it and resets the state, and each frame then calls StepCreditsRoll until it reports the
 * end.
 */
#include "game/core/CreditsRoll.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/RectLayout.h"
#include "game/ui/panels/PanelsManager.h"

namespace game {

// With speed 100 and dt 0.1, the first step raises t to 0.1 and moves 1 pixel; at full speed a
// step moves 10. The clamp is needed because the last addition can carry t past 1. Without an end
// marker the roll never finishes.
bool StepCreditsRoll(engine::RectLayout* roll, const engine::RectLayout* endMarker, float speed, float& t, float dt) {
    if (t < 1.0f) t += dt;
    if (roll) roll->anchoredPosition.y -= speed * dt * std::clamp(t, 0.0f, 1.0f);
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
    if (engine::RectLayout* roll = _rollTr.Get()) _rollStartPosition = roll->anchoredPosition;
}

void CreditsRoll::OnEnabled() {
    t = 0.0f;
    _rollState = RollState::CreditsRolling;
    if (engine::RectLayout* roll = _rollTr.Get()) roll->anchoredPosition = _rollStartPosition;
}

void CreditsRoll::OnFrame() {
    if (_rollState == RollState::CreditsRolling) {
        if (StepCreditsRoll(_rollTr.Get(), _rollEndTr.Get(), _rollingSpeed, t, engine::Time::DeltaTime())) _rollState = RollState::Finish;
    }
    // Not an else, so the menu appears in the frame the roll ends. Changing the state first keeps
    // it from being requested again.
    if (_rollState == RollState::Finish) {
        _rollState = RollState::BackToMainMenu;
        if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::MainMenu);
    }
}

}  // namespace game
