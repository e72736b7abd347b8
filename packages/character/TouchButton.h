#pragma once
// An on-screen button (jump, fire, aim, crouch, change camera): held while the finger that took
// it stays down, fed into the touch controller's button every frame.
#include <vector>

#include "packages/character/TouchRegion.h"
#include "packages/inputmap/TouchControls.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class TouchButton : public TouchRegion {
public:
    static void Reflect(engine::TypeBuilder<TouchButton>& t);

    TouchButton() {
        rectPosition = {0.8f, 0.1f};
        rectSize = {0.1f, 0.15f};
    }

    int button = inputmap::TouchControls::Button::Jump;

    void Process(const std::vector<TouchPointer>& pointers);

protected:
    void OnFrame() override;
    void OnDisabled() override;
};

}  // namespace character
