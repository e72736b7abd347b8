#include "app/autoplay/MenuDriver.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "app/autoplay/GameView.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace autoplay {
namespace {

// Seconds between two presses: longer than the menus' submit guard (0.1 s of real time) and
// their repeat delay, short enough that the menus go by quickly.
constexpr double PRESS_GAP = 0.2;
// How many widgets the search through the navigation looks at before it gives up.
constexpr size_t SEARCH_LIMIT = 128;

struct Step {
    Control control;
    int dx, dy;
};
constexpr Step STEPS[] = {{Control::NavDown, 0, -1}, {Control::NavUp, 0, 1}, {Control::NavRight, 1, 0}, {Control::NavLeft, -1, 0}};

}  // namespace

Control MenuDriver::StepTowards(const engine::Selectable& from, const engine::Selectable& to) {
    // Breadth first over "where does this direction lead from here", remembering the first press.
    std::unordered_map<const engine::Selectable*, Control> first;
    std::deque<const engine::Selectable*> open{&from};
    first[&from] = Control::Count;
    while (!open.empty() && first.size() < SEARCH_LIMIT) {
        const engine::Selectable* s = open.front();
        open.pop_front();
        for (const Step& step : STEPS) {
            const engine::Selectable* next = s->FindSelectable(step.dx, step.dy);
            if (!next || first.count(next)) continue;
            const Control press = s == &from ? step.control : first[s];
            if (next == &to) return press;
            first[next] = press;
            open.push_back(next);
        }
    }
    return Control::Count;
}

bool MenuDriver::Press(Control control, BotInput& hands, double now) {
    if (!Ready(now)) return false;
    hands.Hold(control);
    _readyAt = now + PRESS_GAP;
    return true;
}

bool MenuDriver::Point(const GameView& view, engine::Selectable& target, BotInput& hands, double now) {
    if (!view.Reachable(target)) {
        _trouble = "\"" + target.Object().Path() + "\" cannot be pointed at: something covers it, or it has no area";
        return false;
    }
    hands.Tap(view.CentreOf(target));
    _readyAt = now + PRESS_GAP;
    return true;
}

bool MenuDriver::Activate(const GameView& view, engine::Selectable& target, BotInput& hands, double now) {
    if (!Ready(now)) return false;
    _trouble.clear();
    const Device device = hands.GetDevice();
    if (device == Device::Touch) return Point(view, target, hands, now);

    engine::Selectable* selected = view.Selected();
    if (selected == &target) return Press(Control::Submit, hands, now);
    if (!selected || !selected->IsActiveAndEnabled()) {
        // Nothing selected: the first step of navigation selects something to start from.
        Press(Control::NavDown, hands, now);
        return false;
    }
    const Control step = StepTowards(*selected, target);
    if (step != Control::Count) {
        Press(step, hands, now);
        return false;
    }
    // The keys cannot get there; a mouse can, once the cursor is free.
    if (device == Device::KeyboardMouse && view.CursorFree()) return Point(view, target, hands, now);
    _trouble = "no way from \"" + selected->Object().Path() + "\" to \"" + target.Object().Path() + "\" by the menu's navigation";
    return false;
}

}  // namespace autoplay
