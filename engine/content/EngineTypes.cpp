#include "engine/content/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
}

}  // namespace engine
