#pragma once
// A defeated robot's dropped item: after its delay, a copy of the item template from the object
// pool, upright (no rotation, whatever the robot's facing) where the robot died.
#include <memory>

#include "game/gameplay/OnDeathAbility.h"

namespace engine {
class Template;
}

namespace game {

class DropItemOnDeath : public OnDeathAbility {
public:
    static void Reflect(engine::TypeBuilder<DropItemOnDeath>& t);

    // Nothing without a template.
    void DropItem(bool flag, const engine::Vector3& force, const engine::Vector3& position);
    // The copy the last step made (empty once it went back to the pool).
    engine::SceneObject* DroppedItem() const { return _dropped.Get(); }

protected:
    void RunStep(bool flag, const engine::Vector3& force, const engine::Vector3& position) override { DropItem(flag, force, position); }

private:
    std::shared_ptr<engine::Template> _transformToDrop;
    engine::Ref<engine::SceneObject> _dropped;
};

}  // namespace game
