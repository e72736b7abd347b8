#pragma once
// What the on-screen touch controls share: a rectangle of the screen and the one finger that
// holds it.
//
// A finger that comes down inside the rectangle takes the region and keeps it until it lifts or
// is gone, wherever it moves meanwhile; a finger that came down elsewhere never takes it. When
// the finger lifts, another that comes down inside in the same frame takes the region at once.
// The rectangle is in fractions of the screen from the bottom-left; fingers are in pixels.
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "packages/character/TouchPointers.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class TouchRegion : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TouchRegion>& t);

    engine::Vector2 rectPosition;
    engine::Vector2 rectSize{1.0f, 1.0f};

    ScreenRect Rect() const { return {rectPosition, rectSize}; }
    bool IsPressed() const { return _finger.has_value(); }

protected:
    enum class Contact {
        None,   // no finger holds the region
        Began,  // a finger took it this frame
        Held,   // the finger that held it still does
    };
    // Follows the region's finger through this frame's pointers; `finger` is its state this
    // frame unless the result is None.
    Contact Track(const std::vector<TouchPointer>& pointers, TouchPointer& finger);
    void Release() { _finger.reset(); }
    // This frame's pointers, gathered once per frame by the control's frame hook.
    const std::vector<TouchPointer>& GatherPointers();

private:
    std::optional<int> _finger;
    std::vector<TouchPointer> _pointers;
};

}  // namespace character
