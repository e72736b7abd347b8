/*
 * Enters the wrap mode names and the two animation components in the reflection registry, one time
 * per process.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/Reflection.h"

namespace engine {

void RegisterAnimationTypes() {
    static bool done = false;
    if (done) return;
    // Raised before any registration, so a repeated call returns early and enters nothing twice.
    done = true;
    RegisterEnum<AnimationWrap>({{"Default", AnimationWrap::Default},
                                 {"Once", AnimationWrap::Once},
                                 {"Loop", AnimationWrap::Loop},
                                 {"PingPong", AnimationWrap::PingPong}});
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<ClipPlayer>("ClipPlayer");
    r.Register<Animator>("Animator");
}

}  // namespace engine
