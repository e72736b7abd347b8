#pragma once
// An item a cured robot leaves behind: the player walking into its trigger volume takes it, is
// healed by _healAmount and hears _pickupClip, and the item goes back to the object pool it came
// from (or away, when it was placed in the scene). A player at full health leaves it lying, so
// it is there when it is needed. The item turns slowly and bobs so it is seen from afar.
#include <memory>

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioClip;
class Collider;
}  // namespace engine

namespace game {

class HealthPickup : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<HealthPickup>& t);

    float HealAmount() const { return _healAmount; }

    void OnBodyEnter(engine::Collider& other) override;

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    float _healAmount = 25.0f;
    std::shared_ptr<engine::AudioClip> _pickupClip;
    // Degrees per second about the vertical, and the bob's height and rate; the model is the
    // first child, so the trigger volume on the item itself stays still.
    float _spinSpeed = 90.0f;
    float _bobHeight = 0.15f;
    float _bobRate = 1.5f;
    double _startTime = 0.0;
};

}  // namespace game
