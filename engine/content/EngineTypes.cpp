#include "engine/content/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/content/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/video/VideoTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRenderTypes(); RegisterAnimationTypes(); RegisterVideoTypes();
}

}  // namespace engine
