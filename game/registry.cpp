#include "game/registry.h"

#include "engine/content/EngineTypes.h"

namespace game {

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
}

}  // namespace game
