/*
 * Looks for the running platform in a list once, at wake, and switches the target object on or off
 * by the result. Activate and DeActivate are also bound for content, which can change the state
 * later.
 */
#include "game/input/PlatformDependentActivation.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace game {

void PlatformDependentActivation::Reflect(engine::TypeBuilder<PlatformDependentActivation>& t) {
    t.Field("_operation", &PlatformDependentActivation::_operation)
        .Field("_runtimePlatform", &PlatformDependentActivation::_runtimePlatform)
        .Field("_target", &PlatformDependentActivation::_target)
        .Method("Activate", &PlatformDependentActivation::Activate)
        .Method("DeActivate", &PlatformDependentActivation::DeActivate);
}

// Falls back to the behaviour's own object when no target is set, so callers need no null check.
engine::SceneObject& PlatformDependentActivation::Target() {
    engine::SceneObject* target = _target.Get();
    return target ? *target : Object();
}

void PlatformDependentActivation::Activate() { Target().SetActive(true); }

void PlatformDependentActivation::DeActivate() { Target().SetActive(false); }

void PlatformDependentActivation::OnWake() {
    const bool listed = std::find(_runtimePlatform.begin(), _runtimePlatform.end(), engine::Platform::Current()) != _runtimePlatform.end();
    // Both outcomes set the state outright. With only Android listed and the game on WebGL,
    // Include switches the target off and Exclude switches it on, even if it was saved switched
    // off.
    switch (_operation) {
        case Operation::Include: listed ? Activate() : DeActivate(); break;
        case Operation::Exclude: listed ? DeActivate() : Activate(); break;
        default: break;  // a value content cannot name: leave the object as it is
    }
}

}  // namespace game
