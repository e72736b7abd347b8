/*
 * Turns the platform's touches, plus the left mouse button under emulation, into one list of
 * pointers, and tests pixels against rectangles given in screen fractions. Gather rebuilds the
 * list from scratch on each call; callers then look up the finger they follow with Find.
 */
#include "packages/character/TouchPointers.h"

#include "engine/input/Platform.h"

namespace character {

// Divides by the current screen size, so a rectangle scales with the window. The edges count as
// inside: at a width of 1000, pixel x 500 becomes 0.5 and lies in a rectangle starting at 0.5.
bool ScreenRect::Contains(const engine::Vector2& pixel) const {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const float x = pixel.x / w;
    const float y = pixel.y / h;
    return x >= position.x && x <= position.x + size.x && y >= position.y && y <= position.y + size.y;
}

engine::Vector2 ScreenRect::CentrePixels() const {
    return {(position.x + size.x * 0.5f) * static_cast<float>(engine::Screen::Width()),
            (position.y + size.y * 0.5f) * static_cast<float>(engine::Screen::Height())};
}

void TouchPointers::Gather(std::vector<TouchPointer>& out) {
    out.clear();
    for (const engine::Touch& t : engine::InputDevices::Touches())
        out.push_back(TouchPointer{t.id, {t.position.x, t.position.y}, {t.delta.x, t.delta.y}, t.phase});
    if (!_mouseEmulation) return;
    const bool down = engine::InputDevices::GetMouseButtonDown(0);
    const bool up = engine::InputDevices::GetMouseButtonUp(0);
    const bool held = engine::InputDevices::GetMouseButton(0);
    // On the release frame the button may no longer be held, so up alone must still produce a
    // pointer carrying Ended.
    if (!down && !up && !held) return;
    const auto p = engine::InputDevices::MousePosition();
    const auto d = engine::InputDevices::MouseDelta();
    engine::TouchPhase phase = engine::TouchPhase::Stationary;
    // A press wins over a release in the same frame, so a quick click still reports Began.
    if (down) {
        phase = engine::TouchPhase::Began;
    } else if (up && !held) {
        phase = engine::TouchPhase::Ended;
    } else if (d.x != 0.0f || d.y != 0.0f) {
        phase = engine::TouchPhase::Moved;
    }
    out.push_back(TouchPointer{MOUSE_POINTER_ID, {p.x, p.y}, {d.x, d.y}, phase});
}

bool TouchPointers::Find(const std::vector<TouchPointer>& pointers, int id, TouchPointer& out) {
    for (const TouchPointer& p : pointers) {
        if (p.id == id) {
            out = p;
            return true;
        }
    }
    return false;
}

}  // namespace character
