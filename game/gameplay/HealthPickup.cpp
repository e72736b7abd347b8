/*
 * Animates the item's first child from a clock that restarts on enabling, and heals a player who
 * enters the trigger. The item is used up only if the healing takes effect.
 */
#include "game/gameplay/HealthPickup.h"

#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/PlayerCharacter.h"
#include "packages/character/AudioManager.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/ObjectPool.h"

namespace game {

void HealthPickup::Reflect(engine::TypeBuilder<HealthPickup>& t) {
    t.Field("_healAmount", &HealthPickup::_healAmount)
        .Field("_pickupClip", &HealthPickup::_pickupClip)
        .Field("_spinSpeed", &HealthPickup::_spinSpeed)
        .Field("_bobHeight", &HealthPickup::_bobHeight)
        .Field("_bobRate", &HealthPickup::_bobRate);
}

void HealthPickup::OnEnabled() { _startTime = engine::Time::GameTime(); }

void HealthPickup::OnFrame() {
    if (Object().ChildCount() == 0) return;
    engine::Transform& model = Object().Children().front()->GetTransform();
    const float t = static_cast<float>(engine::Time::GameTime() - _startTime);
    // Wrapped to stay below a full turn: at 90 degrees per second, 5 seconds give 450, set as 90.
    model.SetLocalRotation(engine::Quaternion::Euler(0.0f, std::fmod(t * _spinSpeed, 360.0f), 0.0f));
    engine::Vector3 position = model.LocalPosition();
    // The rate is in cycles per second: at 1.5 the first peak comes after a sixth of a second. The
    // height is set outright, not added, so the bob cannot drift.
    position.y = _bobHeight * std::sin(t * _bobRate * 2.0f * engine::MathUtil::PI);
    model.SetLocalPosition(position);
}

void HealthPickup::OnBodyEnter(engine::Collider& other) {
    if (!IsActiveAndEnabled()) return;
    // Searches upwards, since the collider may sit on a child of the player.
    const PlayerCharacter* player = other.Object().GetComponentInParent<PlayerCharacter>();
    if (!player) return;
    auto* health = player->Object().GetComponent<character::CharacterHealth>();
    // Heal comes last because it changes the health; when it answers false the item stays.
    if (!health || !health->IsAlive() || !health->Heal(_healAmount)) return;
    if (_pickupClip) character::AudioManager::PlayAtPosition(_pickupClip, GetTransform().Position());
    character::ObjectPool::Return(&Object());
}

}  // namespace game
