#pragma once
// The fighting side of a robot, beside its health, tree and weapon.
//
// A robot that is shot knows where from: each hit that has an attacker writes the game time into
// the tree's sight-time variable (the one its sight checks remember the player by), so a robot
// hit from behind turns and goes after the shooter as if it had seen him. A cured robot stops for
// good: its tree is switched off (which aborts what it was doing), its movement driver and weapon
// too, and its hum falls silent. The hum plays only while the player is within _humDistance:
// twice a second the robot looks how far he is, so a level of many robots mixes only the few
// that can be heard.
#include <string>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioSource;
}  // namespace engine
namespace behaviourtree {
class BehaviourTree;
}
namespace character {
class CharacterHealth;
}

namespace game {

class RobotCombat : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<RobotCombat>& t);

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnDamage(float amount, engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);
    void OnDeath(engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);

    // Empty: the tree on the robot's own object.
    engine::Ref<behaviourtree::BehaviourTree> _tree;
    std::string _alertVariable = "playerSeenAt";
    engine::Ref<engine::AudioSource> _humSource;
    float _humDistance = 24.0f;
    engine::Ref<character::CharacterHealth> _health;
    float _humCheckIn = 0.0f;
    bool _cured = false;
};

}  // namespace game
