#pragma once
// Lets a behaviour tree walk a character: destinations become the locomotion's move input, so AI
// characters move with the same collide-and-slide, gravity and turning as the player. Trees
// think only every few frames; the driver carries out their last decision (walk there, stand,
// turn to face a point) in every frame between.
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "packages/behaviourtree/RobotServices.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class CharacterHealth;
class CharacterLocomotion;

class LocomotionDriver : public engine::Behaviour, public behaviourtree::MovementDriver {
public:
    static void Reflect(engine::TypeBuilder<LocomotionDriver>& t);

    float arrivalDistance = 0.5f;

    void SetDestination(engine::Vector3 destination) override;
    void Stop() override;
    bool Arrived() const override;
    bool TurnTowards(engine::Vector3 point) override;

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDisabled() override { Stop(); }

private:
    CharacterLocomotion* Locomotion();

    // Looked up once: the driver runs every frame on every robot.
    engine::Ref<CharacterLocomotion> _locomotion;
    engine::Ref<CharacterHealth> _health;
    engine::Vector3 _destination{};
    engine::Vector3 _facePoint{};
    bool _moving = false;
    bool _turning = false;
};

}  // namespace character
