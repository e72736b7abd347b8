/*
 * Flips the frame-rate and memory counters of an overlay found in the world, creating one from the
 * template when there is none. Waking does this once in a debug build and destroys the button's
 * object otherwise.
 */
#include "game/settings/ToggleFpsButton.h"

#include "engine/content/Reflection.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "packages/fpscounter/FpsCounter.h"

namespace game {

void ToggleFpsButton::Reflect(engine::TypeBuilder<ToggleFpsButton>& t) {
    t.Field("_fpsCounterTemplate", &ToggleFpsButton::_fpsCounterTemplate).Method("ToggleFpsCounter", &ToggleFpsButton::ToggleFpsCounter);
}

void ToggleFpsButton::OnWake() {
    if (GameManager::DebugBuild()) {
        ToggleFpsCounter();
    } else {
        engine::Destroy(&Object());
    }
}

void ToggleFpsButton::ToggleFpsCounter() {
    auto* overlay = engine::FindObjectOfType<fpscounter::FpsCounter>();
    if (!overlay && _fpsCounterTemplate) {
        engine::SceneObject* created = engine::Instantiate(*_fpsCounterTemplate);
        // One overlay for the run, like the one the bootstrap makes.
        engine::KeepAcrossLoads(created);
        overlay = created->GetComponentInChildren<fpscounter::FpsCounter>();
    }
    // Reached with null when there is no template or the created object carries no FpsCounter.
    if (!overlay) return;
    // Each counter is flipped from its own state, so frame rate on with memory off becomes off
    // with on.
    overlay->SetFpsVisible(!overlay->FpsVisible());
    overlay->SetMemoryVisible(!overlay->MemoryVisible());
}

}  // namespace game
