#include "game/registry.h"

#include "engine/content/EngineTypes.h"
#include "packages/PackageTypes.h"

namespace game {

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    packages::RegisterPackageTypes();
}

}  // namespace game
