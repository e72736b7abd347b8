#pragma once
// The on-screen movement stick. The stick's centre is where its finger came down (or the
// rectangle's centre with fixedCentre), and its value is the finger's offset from the centre
// over `radius` pixels, at most 1 long. The value feeds the touch controller's move axes every
// frame and goes back to rest when the finger lifts.
#include <vector>

#include "engine/math/Vector.h"
#include "packages/character/TouchRegion.h"
#include "packages/inputmap/TouchControls.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class TouchJoystick : public TouchRegion {
public:
    static void Reflect(engine::TypeBuilder<TouchJoystick>& t);

    // The lower left of the screen by default.
    TouchJoystick() { rectSize = {0.4f, 0.6f}; }

    float radius = 80.0f;  // pixels
    bool fixedCentre = false;
    int horizontalAxis = inputmap::TouchControls::Axis::MoveHorizontal;
    int verticalAxis = inputmap::TouchControls::Axis::MoveVertical;

    const engine::Vector2& Value() const { return _value; }
    // Where the stick is centred, in pixels (meaningful while pressed).
    const engine::Vector2& Centre() const { return _centre; }

    void Process(const std::vector<TouchPointer>& pointers);

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Feed() const;

    engine::Vector2 _centre{};
    engine::Vector2 _value{};
};

}  // namespace character
