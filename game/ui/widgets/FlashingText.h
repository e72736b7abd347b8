#pragma once
// Pulses a text's opacity along a designer-drawn curve (0..1 over seconds), looping from the start
// once past the curve's last key. Only the alpha moves: the other channels stay as the text had
// them when the behaviour woke. It runs on scaled time, so it stands still while the game is
// paused.
#include "engine/core/EngineObject.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace richtext {
class RichText;
}

namespace game {

class FlashingText : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<FlashingText>& t);

    float Position() const { return _t; }

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    engine::Ref<richtext::RichText> text;
    engine::Color _tempColor;
    engine::Curve curve;
    float speed = 1.0f;
    float _t = 0.0f;
};

}  // namespace game
