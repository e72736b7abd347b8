/*
 * Keeps one player's action states and moves them on frame by frame. ApplyFrame compares new
 * samples with the held flags of the frame before to find presses and releases, and the getters
 * read the result. The name overloads find an id first, then take the same path as the id ones.
 */
#include "packages/inputmap/Player.h"

#include <cmath>

#include "engine/core/Log.h"

namespace inputmap {

Player::Player(int id, std::string name) : _id(id), _name(std::move(name)), _states(ACTION_ID_LIMIT) {}

const Player::ActionState* Player::State(int actionId) const {
    // The getters turn null into false or 0; the -1 that IdForName gives for an unknown name ends
    // here too.
    if (actionId < 0 || actionId >= ACTION_ID_LIMIT) return nullptr;
    return &_states[static_cast<size_t>(actionId)];
}

int Player::IdForName(std::string_view actionName) const {
    if (const std::optional<ActionInfo> action = FindAction(actionName)) return action->id;
    if (!_reportedNames.contains(actionName)) {
        _reportedNames.emplace(actionName);
        engine::Log::Warning("no input action is named \"" + std::string(actionName) + "\"", _name);
    }
    return -1;
}

bool Player::GetButton(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->held;
}

bool Player::GetButtonDown(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->down;
}

bool Player::GetButtonUp(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->up;
}

float Player::GetAxis(int actionId) const {
    const ActionState* s = State(actionId);
    return s ? s->value : 0.0f;
}

bool Player::GetButton(std::string_view actionName) const { return GetButton(IdForName(actionName)); }
bool Player::GetButtonDown(std::string_view actionName) const { return GetButtonDown(IdForName(actionName)); }
bool Player::GetButtonUp(std::string_view actionName) const { return GetButtonUp(IdForName(actionName)); }
float Player::GetAxis(std::string_view actionName) const { return GetAxis(IdForName(actionName)); }

void Player::ApplyFrame(std::span<const Sample> samples) {
    for (size_t i = 0; i < _states.size(); ++i) {
        // Actions past the end of a short span get a sample at rest, so one that was held reads as
        // released.
        const Sample sample = i < samples.size() ? samples[i] : Sample{};
        ActionState& s = _states[i];
        const bool wasHeld = s.held;
        s.value = sample.value;
        s.held = std::fabs(sample.value) >= BUTTON_THRESHOLD;
        // A tap from rest with value 0 sets down and up together while held stays false. A tap on
        // an action that was held adds no second down, and no up if it is still held.
        s.down = (s.held && !wasHeld) || (sample.tapped && !wasHeld);
        s.up = (!s.held && wasHeld) || (sample.tapped && !s.held);
    }
}

}  // namespace inputmap
