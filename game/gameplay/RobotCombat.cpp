/*
 * Connects a robot's health to its behaviour tree and its hum. Damage with an attacker writes a
 * time into the tree, and death shuts down the tree, the movement driver, the weapons and the hum.
 * Between those events a timer in OnFrame decides from the player's distance whether the hum
 * plays. The cured flag, set at death, ends that check for good.
 */
#include "game/gameplay/RobotCombat.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "game/gameplay/PlayerCharacter.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/HitscanWeapon.h"
#include "packages/character/LocomotionDriver.h"

namespace game {
namespace {
// Time between two looks at the player's distance. The first look comes earlier by instance id: an
// id of 5 gives 0.5 * 5 / 16, about 0.16 seconds.
constexpr float HUM_CHECK_SECONDS = 0.5f;
}

void RobotCombat::Reflect(engine::TypeBuilder<RobotCombat>& t) {
    t.Field("_tree", &RobotCombat::_tree)
        .Field("_alertVariable", &RobotCombat::_alertVariable)
        .Field("_humSource", &RobotCombat::_humSource)
        .Field("_humDistance", &RobotCombat::_humDistance);
}

void RobotCombat::OnWake() {
    // A tree assigned in the scene takes precedence over one on this object.
    if (!_tree) _tree.Reset(Object().GetComponent<behaviourtree::BehaviourTree>());
    _health.Reset(Object().GetComponent<character::CharacterHealth>());
    if (character::CharacterHealth* health = _health.Get()) {
        health->onDamage.AddListener(this, &RobotCombat::OnDamage);
        health->onDeath.AddListener(this, &RobotCombat::OnDeath);
    }
    // Spread over the half second, so a level's robots do not all look in the same frame.
    _humCheckIn = HUM_CHECK_SECONDS * static_cast<float>(Object().InstanceId() % 16) / 16.0f;
    // Silent until the first distance check finds the player near.
    if (engine::AudioSource* hum = _humSource.Get()) hum->Stop();
}

void RobotCombat::OnFrame() {
    // The timer first: the hum's handle reaches into another object, which a crowd of robots
    // should do only when they look. (Without a hum the timer runs on to no effect.)
    if (_cured) return;
    _humCheckIn -= engine::Time::DeltaTime();
    if (_humCheckIn > 0.0f) return;
    engine::AudioSource* hum = _humSource.Get();
    if (!hum) return;
    // Set to the full interval rather than added to what is left, so a long frame is not followed
    // by several quick looks to catch up.
    _humCheckIn = HUM_CHECK_SECONDS;
    const PlayerCharacter* player = PlayerCharacter::Instance();
    // Both sides are squared, which spares the square root: a range of 24 compares against 576.
    // Without a player the robot counts as far away, so a playing hum is stopped.
    const bool near = player && (player->GetTransform().Position() - GetTransform().Position()).SqrMagnitude() <= _humDistance * _humDistance;
    // Asking IsPlaying first keeps a hum already under way from being started anew at each look.
    if (near && !hum->IsPlaying()) hum->Play();
    if (!near && hum->IsPlaying()) hum->Stop();
}

void RobotCombat::OnDestroyed() {
    if (character::CharacterHealth* health = _health.Get()) {
        health->onDamage.RemoveListener(this, &RobotCombat::OnDamage);
        health->onDeath.RemoveListener(this, &RobotCombat::OnDeath);
    }
}

void RobotCombat::OnDamage(float, engine::Vector3, engine::Vector3, engine::SceneObject* attacker) {
    behaviourtree::BehaviourTree* tree = _tree.Get();
    // Damage without an attacker alerts nobody. The variable must already exist in the tree as a
    // float; otherwise the hit leaves the tree untouched.
    if (!attacker || !tree || _alertVariable.empty() || !tree->FindVariable<float>(_alertVariable)) return;
    tree->SetVariable(_alertVariable, static_cast<float>(engine::Time::GameTime()));
}

void RobotCombat::OnDeath(engine::Vector3, engine::Vector3, engine::SceneObject*) {
    // The tree goes first, so that it gives no new orders to the driver and the weapons switched
    // off below.
    if (behaviourtree::BehaviourTree* tree = _tree.Get()) tree->SetEnabled(false);
    if (auto* driver = Object().GetComponent<character::LocomotionDriver>()) {
        driver->Stop();
        driver->SetEnabled(false);
    }
    for (character::HitscanWeapon* weapon : Object().GetComponentsInChildren<character::HitscanWeapon>(true)) weapon->SetEnabled(false);
    if (engine::AudioSource* hum = _humSource.Get()) hum->Stop();
    // Without this the next look in OnFrame would start the hum again while the player is near.
    _cured = true;
}

}  // namespace game
