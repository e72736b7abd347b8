/*
 * Moves a scroll view in one of three ways, chosen anew each frame: wheel steps, direct axis
 * movement or a damped glide. All of them keep the position in _t and _normalizedDesired and reach
 * the view through Write. UpdateScroll feeds the glide by turning an item index into a target, and
 * does so only while the handler panel is active.
 */
#include "game/ui/widgets/ScrollRectScroller.h"

#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/ScrollRect.h"
#include "game/input/InputManager.h"
#include "game/ui/panels/Panel.h"
#include "packages/inputmap/Actions.h"

namespace game {
namespace {

using engine::MathUtil::Clamp01;

// The fraction of the list between two lines, or 0 when there are not two lines to scroll
// between (a list of one line or none sits at the top).
float LineFraction(float line, float lines) {
    // Also avoids dividing by zero for a single line; the negated test catches NaN as well.
    if (!(lines > 1.0f)) return 0.0f;
    return Clamp01(line / (lines - 1.0f));
}

}  // namespace

void ScrollRectScroller::Reflect(engine::TypeBuilder<ScrollRectScroller>& t) {
    t.Field("directScrolling", &ScrollRectScroller::directScrolling)
        .Field("directScrollDelta", &ScrollRectScroller::directScrollDelta)
        .Field("itemsPerLine", &ScrollRectScroller::itemsPerLine)
        .Field("handler", &ScrollRectScroller::handler)
        .Field("smoothTime", &ScrollRectScroller::smoothTime)
        .Field("_sr", &ScrollRectScroller::_sr)
        .Field("totalItems", &ScrollRectScroller::totalItems);
}

void ScrollRectScroller::OnWake() {
    if (!_sr) _sr.Reset(Object().GetComponent<engine::ScrollRect>());
}

// Without a panel named, the scroller follows its own object's state.
bool ScrollRectScroller::HandlerActive() const {
    const Panel* panel = handler.Get();
    return !panel || panel->IsActive();
}

float ScrollRectScroller::ViewPosition() const {
    const engine::ScrollRect* sr = _sr.Get();
    // Without a scroll view the last stored position stands in for the view's.
    return sr ? 1.0f - sr->NormalizedPosition().y : _t;
}

void ScrollRectScroller::Write(float x, float y) {
    if (engine::ScrollRect* sr = _sr.Get()) sr->SetNormalizedPosition({x, 1.0f - y});
}

void ScrollRectScroller::OnFrame() {
    if (!HandlerActive()) return;
    // The mouse wins over directScrolling, but only with a positive directScrollDelta; otherwise
    // the other two ways apply even for the mouse. While wheel or direct scrolling is chosen, a
    // glide target simply waits.
    if (InputManager::CurrentActiveControlModule() == InputManager::LastActiveControlModule::Mouse && directScrollDelta > 0.0f) {
        AddMouseScrollInput();
    } else if (directScrolling) {
        AddDirectScrollingVerticalInput();
    } else {
        Glide();
    }
}

void ScrollRectScroller::AddMouseScrollInput() {
    const float lines = static_cast<float>(totalItems) / static_cast<float>(itemsPerLine > 0 ? itemsPerLine : 1);
    if (!(lines > 0.0f)) {
        _t = 1.0f;  // nothing to scroll: stay at the top
        return;
    }
    // One step is one line's share of the list: 20 items at 4 per line make 5 lines and a step of
    // 0.2. The step is taken on every frame the action is held.
    const float step = 1.0f / lines;
    const inputmap::Player& input = InputManager::Input();
    if (input.GetButton(inputmap::Actions::UI_ScrollUp)) {
        _t = Clamp01(_t + step);
        _normalizedDesired.y = _t;
        Write(_normalizedDesired.x, _t);
    }
    if (input.GetButton(inputmap::Actions::UI_ScrollDown)) {
        _t = Clamp01(_t - step);
        _normalizedDesired.y = _t;
        Write(_normalizedDesired.x, _t);
    }
}

void ScrollRectScroller::AddDirectScrollingVerticalInput() {
    const inputmap::Player& input = InputManager::Input();
    const float gate = input.GetAxis(inputmap::Actions::UI_MenuVertical);
    // Within +-0.3 nothing moves. Beyond it, a movement axis of 0.5 with a delta of 0.02 shifts
    // the view by 0.01 of the list per frame, whatever the frame time.
    if (gate <= DIRECT_SCROLL_GATE && gate >= -DIRECT_SCROLL_GATE) return;
    // The menu axis only opens the gate; the movement axis gives direction and speed.
    _t = Clamp01(_t + input.GetAxis(inputmap::Actions::Vertical) * directScrollDelta);
    _normalizedDesired.y = _t;
    Write(_normalizedDesired.x, _t);
}

void ScrollRectScroller::Glide() {
    // Starts from where the view really is, not from _t, so the glide picks up smoothly after
    // something else moved the view. The velocity member has to persist between frames for the
    // damping to work.
    const float y = engine::MathUtil::SmoothDamp(ViewPosition(), _normalizedDesiredTarget, _normalizedDesiredVelocity, smoothTime,
                                                 GLIDE_MAX_SPEED, GLIDE_STEP);
    _normalizedDesired.y = _t = y;
    Write(_normalizedDesired.x, y);
}

void ScrollRectScroller::UpdateScroll(int currentItemIndex, int totalNumber) {
    if (!HandlerActive()) {
        // The view goes to the top and the request is dropped: target and totalItems keep their
        // old values.
        Write(1.0f, 1.0f);
        return;
    }
    if (totalNumber == -1) {
        const float a = 1.0f - LineFraction(static_cast<float>(currentItemIndex), static_cast<float>(totalItems));
        // The target moves along with the view, so the next glide does not pull it back.
        _normalizedDesiredTarget = _normalizedDesired.y = _t = a;
        Write(_normalizedDesired.x, a);
        return;
    }
    totalItems = totalNumber;
    const float perLine = static_cast<float>(itemsPerLine > 0 ? itemsPerLine : 1);
    const float line = std::floor(static_cast<float>(currentItemIndex) / perLine);
    const float lines = std::ceil(static_cast<float>(totalNumber) / perLine);
    // The view itself is not touched here; Glide brings it over in the following frames.
    _normalizedDesiredTarget = _t = 1.0f - LineFraction(line, lines);
}

}  // namespace game
