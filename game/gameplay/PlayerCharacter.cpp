/*
 * Finds the player's character by searching the scene's objects only while the shared handle is
 * empty; otherwise the cached one is returned.
 */
#include "game/gameplay/PlayerCharacter.h"

#include "engine/core/EngineObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {
engine::Ref<PlayerCharacter> g_instance;
}

PlayerCharacter* PlayerCharacter::Instance() {
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<PlayerCharacter>());
    return g_instance.Get();
}

}  // namespace game
