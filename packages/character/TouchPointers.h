#pragma once
// What the on-screen touch controls read: the fingers on the screen this frame, and, with mouse
// emulation on (desktop play of touch controls), the left mouse button as one more finger.
// Positions are pixels from the bottom-left; control rectangles are fractions of the screen.
#include <vector>

#include "engine/input/InputDevices.h"
#include "engine/math/Vector.h"

namespace character {

struct TouchPointer {
    int id = 0;
    engine::Vector2 position;
    engine::Vector2 delta;  // since the previous frame
    engine::TouchPhase phase = engine::TouchPhase::Began;

    bool Ends() const { return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled; }
};

// A rectangle in fractions of the screen (0..1 from the bottom-left).
struct ScreenRect {
    engine::Vector2 position;  // bottom-left corner
    engine::Vector2 size{1, 1};

    bool Contains(const engine::Vector2& pixel) const;
    engine::Vector2 CentrePixels() const;
};

class TouchPointers {
public:
    static constexpr int MOUSE_POINTER_ID = -1;

    static void SetMouseEmulation(bool on) { _mouseEmulation = on; }
    static bool MouseEmulation() { return _mouseEmulation; }

    // This frame's pointers, fingers first.
    static void Gather(std::vector<TouchPointer>& out);
    // The pointer with `id` this frame; false when it is gone.
    static bool Find(const std::vector<TouchPointer>& pointers, int id, TouchPointer& out);

private:
    static inline bool _mouseEmulation = false;
};

}  // namespace character
