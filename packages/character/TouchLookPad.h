#pragma once
// The drag area through which a touch player turns the camera.
//
// On every frame the pad's finger moves (anywhere, with activeDrag; else only inside the
// rectangle), the pad's delta becomes that movement times dragFactor; on frames without such
// movement the delta fades by `damping` (the part kept per 1/60 s; 0 stops at once). A finger
// that has just come down starts at rest. The look axes read 0 while the pad is not pressed. The
// pad also feeds the touch controller's look axes, so maps that bind them see the drag.
#include <vector>

#include "engine/math/Vector.h"
#include "packages/character/LookSettings.h"
#include "packages/character/TouchRegion.h"
#include "packages/inputmap/TouchControls.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class TouchLookPad : public TouchRegion {
public:
    static void Reflect(engine::TypeBuilder<TouchLookPad>& t);

    // The right half of the screen by default.
    TouchLookPad() {
        rectPosition = {0.5f, 0.0f};
        rectSize = {0.5f, 1.0f};
    }

    float dragFactor = 0.2f;
    float damping = 0.0f;
    // Keep following the finger when it leaves the rectangle.
    bool activeDrag = true;
    int lookXAxis = inputmap::TouchControls::Axis::LookX;
    int lookYAxis = inputmap::TouchControls::Axis::LookY;

    const engine::Vector2& Delta() const { return _delta; }
    // The look axes with the player's invert flags and sensitivity applied.
    engine::Vector2 Look(const LookSettings& settings) const;

    // One frame of pointers (the frame hook gathers them itself; tests may feed them).
    void Process(const std::vector<TouchPointer>& pointers, float deltaTime);

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Feed() const;

    engine::Vector2 _delta{};
};

}  // namespace character
