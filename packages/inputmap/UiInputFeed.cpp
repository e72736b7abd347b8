#include "packages/inputmap/UiInputFeed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace inputmap {
namespace {

constexpr float MINIMUM_INTERVAL = 0.01f;
// Real time is a sum of frame times: a repeat due exactly on a frame must not slip to the next
// one through rounding.
constexpr double TIME_TOLERANCE = 1e-6;

int Direction(float value) { return value > 0.0f ? 1 : -1; }

}  // namespace

UiInputFeed::UiInputFeed(const Player& player, UiNavigationSink* sink) : _player(player), _sink(sink) {}

void UiInputFeed::SetRepeatDelay(float seconds) { _repeatDelay = std::max(seconds, MINIMUM_INTERVAL); }

void UiInputFeed::SetRepeatRate(float seconds) { _repeatRate = std::max(seconds, MINIMUM_INTERVAL); }

void UiInputFeed::Update() {
    const float horizontal = _player.GetAxis(Actions::UI_MenuHorizontal);
    const float vertical = _player.GetAxis(Actions::UI_MenuVertical);
    int dx = 0;
    int dy = 0;
    if (std::fabs(vertical) >= AXIS_THRESHOLD && std::fabs(vertical) >= std::fabs(horizontal)) {
        dy = Direction(vertical);
    } else if (std::fabs(horizontal) >= AXIS_THRESHOLD) {
        dx = Direction(horizontal);
    }

    const double now = engine::Time::RealTimeSinceStart();
    bool step = false;
    if (dx != _dx || dy != _dy) {
        // A new direction (or a fresh press) moves at once and starts the delay again.
        step = dx != 0 || dy != 0;
        _nextRepeat = now + _repeatDelay;
    } else if ((dx != 0 || dy != 0) && now + TIME_TOLERANCE >= _nextRepeat) {
        step = true;
        // Keep the cadence steady, but a long frame yields one step, not a burst.
        _nextRepeat += _repeatRate;
        if (_nextRepeat <= now + TIME_TOLERANCE) _nextRepeat = now + _repeatRate;
    }
    _dx = dx;
    _dy = dy;

    if (!_sink) return;
    if (step) _sink->Navigate(dx, dy);
    if (_player.GetButtonDown(Actions::Submit)) _sink->Submit();
    if (_player.GetButtonDown(Actions::Cancel)) _sink->Cancel();
}

}  // namespace inputmap
