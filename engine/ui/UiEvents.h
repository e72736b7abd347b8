#pragma once
// What the UI hands to widget hooks (see the widget hooks on engine::Behaviour).
//
// Pointer positions are screen pixels with the origin at the top-left corner of the screen, x to
// the right and y downwards, the same space as every UiRect.
#include "engine/math/Vector.h"

namespace engine {

struct PointerEvent {
    Vector2 position;
    int button = 0;     // 0 primary (left mouse or a touch), 1 secondary, 2 middle
    int pointerId = 0;  // 0 the mouse; each touch finger its own id
};

// A step of directional input: dx -1 left / +1 right, dy +1 up / -1 down (as a stick or d-pad
// reports it; note that this is the other way round from screen y).
struct NavigationEvent {
    int dx = 0;
    int dy = 0;
};

}  // namespace engine
