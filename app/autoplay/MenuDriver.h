#pragma once
// Works menus the way the bot's device does. With keys or a pad it moves the selection: from
// the widget selected now it follows the UI's own navigation (where each direction leads from a
// widget) to the wanted one, one step per press, and submits there. With touch it taps the
// widget's middle; with keys and mouse it clicks there when the keys cannot reach the widget
// and the cursor is free.
//
// Presses are spaced out (a press, a release, a pause) so each one is seen once: menus repeat
// a held direction and guard against a double submit.
#include <algorithm>
#include <string>

#include "app/autoplay/BotInput.h"

namespace engine {
class Selectable;
}

namespace autoplay {

class GameView;

class MenuDriver {
public:
    // One frame of working towards pressing `target`: true in the frame its press (submit,
    // click or tap) is sent. `trouble` says why it cannot get there, when it cannot.
    bool Activate(const GameView& view, engine::Selectable& target, BotInput& hands, double now);
    // A control on its own (any key on the title screen, cancel on a page): true when sent.
    bool Press(Control control, BotInput& hands, double now);
    bool Ready(double now) const { return now >= _readyAt; }
    // Waits before the next press, as a player who reads what came up.
    void Pause(double now, double seconds) { _readyAt = std::max(_readyAt, now + seconds); }

    const std::string& Trouble() const { return _trouble; }

private:
    // The first press that moves the selection from `from` towards `to`, following the
    // widgets' navigation; Count when there is no way.
    static Control StepTowards(const engine::Selectable& from, const engine::Selectable& to);
    bool Point(const GameView& view, engine::Selectable& target, BotInput& hands, double now);

    double _readyAt = 0.0;
    std::string _trouble;
};

}  // namespace autoplay
