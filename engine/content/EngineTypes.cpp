#include "engine/content/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAudioTypes();
}

}  // namespace engine
