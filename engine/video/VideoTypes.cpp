/*
 * A static flag set before registering lets repeated calls return without adding VideoPlayer
 * again.
 */
#include "engine/video/VideoTypes.h"

#include "engine/content/Reflection.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::Get().Register<VideoPlayer>("VideoPlayer");
}

}  // namespace engine
