#include "game/registry.h"

#include "engine/content/EngineTypes.h"
#include "engine/content/Reflection.h"
#include "game/settings/SoundManager.h"
#include "packages/PackageTypes.h"

namespace game {

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    packages::RegisterPackageTypes();
    auto& r = engine::TypeRegistry::Get();
    r.Register<SoundManager>("SoundManager");
    r.Register<MusicLoader>("MusicLoader");
}

}  // namespace game
