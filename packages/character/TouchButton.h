#pragma once
// An on-screen button (jump, fire, aim, crouch, change camera): held while a finger that came
// down inside its rectangle stays down, fed into the touch controller's button every frame.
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

class TouchButton : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TouchButton>& t);

    engine::Vector2 rectPosition{0.8f, 0.1f};
    engine::Vector2 rectSize{0.1f, 0.15f};
    int button = inputmap::TouchControls::Button::Jump;

    ScreenRect Rect() const { return {rectPosition, rectSize}; }
    bool IsPressed() const { return _pointer.has_value(); }

    void Process(const std::vector<TouchPointer>& pointers);

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    std::optional<int> _pointer;
    std::vector<TouchPointer> _pointers;
};

}  // namespace character
