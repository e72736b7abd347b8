#pragma once
// The parent of the hub's portals: when it wakes it closes every portal below it (inactive ones
// included) and opens the first, in hierarchy order, that leads to the current level.
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "game/gameplay/LevelPortal.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PortalsManager : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PortalsManager>& t);
    const std::vector<engine::Ref<LevelPortal>>& Portals() const { return _portals; }

protected:
    void OnWake() override;

private:
    std::vector<engine::Ref<LevelPortal>> _portals;
};

}  // namespace game
