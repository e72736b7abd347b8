/*
 * Takes a copy of the item template from the pool when the death ability runs its step, and
 * remembers the latest copy.
 */
#include "game/gameplay/DropItemOnDeath.h"

#include "engine/content/Reflection.h"
#include "engine/content/Template.h"
#include "engine/math/Quaternion.h"
#include "packages/character/ObjectPool.h"

namespace game {

void DropItemOnDeath::Reflect(engine::TypeBuilder<DropItemOnDeath>& t) {
    t.Inherit<OnDeathAbility>().Field("_transformToDrop", &DropItemOnDeath::_transformToDrop);
}

void DropItemOnDeath::DropItem(bool, const engine::Vector3&, const engine::Vector3& position) {
    if (!_transformToDrop) return;
    // A later step overwrites this reference, so DroppedItem then answers with the newer copy.
    _dropped.Reset(character::ObjectPool::Get(_transformToDrop, position, engine::Quaternion::Identity()));
}

}  // namespace game
