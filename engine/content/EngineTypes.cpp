/*
 * Calls the engine packages' registration functions once; the flag is set before the first of them
 * runs, so a nested call returns at once too.
 */
#include "engine/content/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterAnimationTypes();
    RegisterVideoTypes();
}

}  // namespace engine
