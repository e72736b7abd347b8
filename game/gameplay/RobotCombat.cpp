#include "game/gameplay/RobotCombat.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/HitscanWeapon.h"
#include "packages/character/LocomotionDriver.h"

namespace game {

void RobotCombat::Reflect(engine::TypeBuilder<RobotCombat>& t) {
    t.Field("_tree", &RobotCombat::_tree).Field("_alertVariable", &RobotCombat::_alertVariable).Field("_humSource", &RobotCombat::_humSource);
}

void RobotCombat::OnWake() {
    if (!_tree) _tree.Reset(Object().GetComponent<behaviourtree::BehaviourTree>());
    _health.Reset(Object().GetComponent<character::CharacterHealth>());
    if (character::CharacterHealth* health = _health.Get()) {
        health->onDamage.AddListener(this, &RobotCombat::OnDamage);
        health->onDeath.AddListener(this, &RobotCombat::OnDeath);
    }
}

void RobotCombat::OnDestroyed() {
    if (character::CharacterHealth* health = _health.Get()) {
        health->onDamage.RemoveListener(this, &RobotCombat::OnDamage);
        health->onDeath.RemoveListener(this, &RobotCombat::OnDeath);
    }
}

void RobotCombat::OnDamage(float, engine::Vector3, engine::Vector3, engine::SceneObject* attacker) {
    behaviourtree::BehaviourTree* tree = _tree.Get();
    if (!attacker || !tree || _alertVariable.empty() || !tree->FindVariable<float>(_alertVariable)) return;
    tree->SetVariable(_alertVariable, static_cast<float>(engine::Time::GameTime()));
}

void RobotCombat::OnDeath(engine::Vector3, engine::Vector3, engine::SceneObject*) {
    if (behaviourtree::BehaviourTree* tree = _tree.Get()) tree->SetEnabled(false);
    if (auto* driver = Object().GetComponent<character::LocomotionDriver>()) {
        driver->Stop();
        driver->SetEnabled(false);
    }
    for (character::HitscanWeapon* weapon : Object().GetComponentsInChildren<character::HitscanWeapon>(true)) weapon->SetEnabled(false);
    if (engine::AudioSource* hum = _humSource.Get()) hum->Stop();
}

}  // namespace game
