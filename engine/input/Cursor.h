#pragma once
// The system cursor as the game wants it. The backend reads this every frame and applies it to
// the window; nothing here talks to the window directly, so it works the same without one.
#include <string>

#include "engine/input/InputVector.h"

namespace engine {

enum class CursorLockMode {
    None,      // free to move and leave the window
    Locked,    // held in place (the mouse then only reports motion)
    Confined,  // free, but kept inside the window
};

class Cursor {
public:
    static bool Visible() { return _visible; }
    static void SetVisible(bool visible) { _visible = visible; }

    static CursorLockMode LockMode() { return _lockMode; }
    static void SetLockMode(CursorLockMode mode) { _lockMode = mode; }

    // A custom cursor image (a content path) and the pixel of it that points, from its top-left.
    // An empty path means the system's own arrow.
    static void SetImage(std::string path, InputVector2 hotSpot);
    static void ClearImage();
    static const std::string& ImagePath();
    static InputVector2 HotSpot() { return _hotSpot; }

    static void Reset();

private:
    static inline bool _visible = true;
    static inline CursorLockMode _lockMode = CursorLockMode::None;
    static inline InputVector2 _hotSpot{};
};

}  // namespace engine
