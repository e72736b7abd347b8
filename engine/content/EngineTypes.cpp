#include "engine/content/EngineTypes.h"

#include "engine/content/Reflection.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterUiTypes();
}

}  // namespace engine
