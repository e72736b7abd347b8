#pragma once
// Lets a behaviour tree walk a character: destinations become the locomotion's move input, so AI
// characters move with the same collide-and-slide, gravity and turning as the player.
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CachedComponent.h"
#include "packages/behaviourtree/RobotServices.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class CharacterLocomotion;

class LocomotionDriver : public engine::Behaviour, public behaviourtree::MovementDriver {
public:
    static void Reflect(engine::TypeBuilder<LocomotionDriver>& t);

    float arrivalDistance = 0.5f;

    void SetDestination(engine::Vector3 destination) override;
    void Stop() override;
    bool Arrived() const override;

protected:
    void OnFrame() override;
    void OnDisabled() override { Stop(); }

private:
    engine::Vector3 _destination{};
    bool _moving = false;
    engine::CachedComponent<CharacterLocomotion> _locomotion;
};

}  // namespace character
