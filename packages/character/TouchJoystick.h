#pragma once
// The on-screen movement stick. A finger that comes down inside the rectangle takes the stick;
// the stick's centre is where it came down (or the rectangle's centre with fixedCentre), and
// its value is the finger's offset from the centre over `radius` pixels, at most 1 long. The
// value feeds the touch controller's move axes every frame and goes back to rest when the
// finger lifts.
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

class TouchJoystick : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TouchJoystick>& t);

    // Fractions of the screen from the bottom-left: the lower left by default.
    engine::Vector2 rectPosition{0.0f, 0.0f};
    engine::Vector2 rectSize{0.4f, 0.6f};
    float radius = 80.0f;  // pixels
    bool fixedCentre = false;
    int horizontalAxis = inputmap::TouchControls::Axis::MoveHorizontal;
    int verticalAxis = inputmap::TouchControls::Axis::MoveVertical;

    ScreenRect Rect() const { return {rectPosition, rectSize}; }
    bool IsPressed() const { return _pointer.has_value(); }
    const engine::Vector2& Value() const { return _value; }
    // Where the stick is centred, in pixels (meaningful while pressed).
    const engine::Vector2& Centre() const { return _centre; }

    void Process(const std::vector<TouchPointer>& pointers);

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Feed() const;

    std::optional<int> _pointer;
    engine::Vector2 _centre{};
    engine::Vector2 _value{};
    std::vector<TouchPointer> _pointers;
};

}  // namespace character
