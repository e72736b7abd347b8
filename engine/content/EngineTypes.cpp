#include "engine/content/EngineTypes.h"

#include "engine/content/Reflection.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace engine
