#pragma once
// The drag area through which a touch player turns the camera.
//
// A finger that comes down inside the pad's rectangle is tracked until it lifts. On every frame
// the finger moves inside the rectangle (anywhere, with activeDrag), the pad's delta becomes that
// movement times dragFactor; on frames without such movement the delta fades by `damping` (the
// part kept per 1/60 s; 0 stops at once). The look axes read 0 while the pad is not pressed.
// The pad also feeds the touch controller's look axes, so maps that bind them see the drag.
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "packages/character/TouchPointers.h"
#include "packages/inputmap/TouchControls.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class TouchLookPad : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TouchLookPad>& t);

    // Fractions of the screen from the bottom-left: the right half by default.
    engine::Vector2 rectPosition{0.5f, 0.0f};
    engine::Vector2 rectSize{0.5f, 1.0f};
    float dragFactor = 0.2f;
    float damping = 0.0f;
    // Keep following the finger when it leaves the rectangle.
    bool activeDrag = true;
    int lookXAxis = inputmap::TouchControls::Axis::LookX;
    int lookYAxis = inputmap::TouchControls::Axis::LookY;

    ScreenRect Rect() const { return {rectPosition, rectSize}; }
    bool IsPressed() const { return _pointer.has_value(); }
    const engine::Vector2& Delta() const { return _delta; }
    // The look axes with the player's invert and sensitivity settings.
    float LookX(bool invert, float cameraSensitivity) const;
    float LookY(bool invert, float cameraSensitivity) const;

    // One frame of pointers (the frame hook gathers them itself; tests may feed them).
    void Process(const std::vector<TouchPointer>& pointers, float deltaTime);

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Feed() const;

    std::optional<int> _pointer;
    engine::Vector2 _delta{};
    std::vector<TouchPointer> _pointers;
};

}  // namespace character
