#pragma once
// Feeds menu navigation from a player's actions to the UI. Each frame it turns UI_MenuVertical
// and UI_MenuHorizontal into Navigate() calls, repeating while the direction is held, and
// Submit / Cancel presses into Submit() / Cancel().
//
// Timing runs on real time, so menus keep repeating at the same pace while the game is paused
// through the time scale. A direction is pressed when its axis is at least AXIS_THRESHOLD from
// rest; with both axes pressed the one pushed further wins (vertical on a tie), so navigation
// always moves along one axis.
#include "engine/ui/UiNavigationSink.h"
#include "packages/inputmap/Player.h"

namespace inputmap {

// Menu input goes to the engine's UI, or to any other sink of the same shape (tests).
using UiNavigationSink = engine::UiNavigationSink;

class UiInputFeed {
public:
    static constexpr float DEFAULT_REPEAT_DELAY = 0.5f;
    static constexpr float DEFAULT_REPEAT_RATE = 0.1f;
    static constexpr float AXIS_THRESHOLD = 0.5f;

    // `player` must outlive the feed. The sink may be null (and changed later).
    explicit UiInputFeed(const Player& player, UiNavigationSink* sink = nullptr);

    void SetSink(UiNavigationSink* sink) { _sink = sink; }
    UiNavigationSink* Sink() const { return _sink; }
    // Seconds from the first step to the first repeat, and between repeats (at least 0.01).
    void SetRepeatDelay(float seconds);
    void SetRepeatRate(float seconds);

    // Once per frame, after the input map manager's Update().
    void Update();

private:
    const Player& _player;
    UiNavigationSink* _sink;
    float _repeatDelay = DEFAULT_REPEAT_DELAY;
    float _repeatRate = DEFAULT_REPEAT_RATE;
    int _dx = 0;
    int _dy = 0;
    double _nextRepeat = 0.0;
};

}  // namespace inputmap
