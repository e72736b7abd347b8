#include "game/gameplay/LevelEndVolume.h"

#include "engine/content/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace game {

void LevelEndVolume::Reflect(engine::TypeBuilder<LevelEndVolume>& t) { t.Field("_tempMeshRenderer", &LevelEndVolume::_tempMeshRenderer); }

void LevelEndVolume::OnWake() {
    if (!GameManager::EnableEndLevelVolumes()) {
        // Destruction waits for the end of the frame, and the first frame after a load can hold a
        // physics step: switched off at once, no body can reach the volume meanwhile.
        Object().SetActive(false);
        engine::Destroy(&Object());
    }
    if (engine::MeshRenderer* r = _tempMeshRenderer.Get()) r->SetEnabled(false);
}

void LevelEndVolume::OnBodyEnter(engine::Collider&) {
    if (Object().IsDestroying()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (engine::Scenes::ActiveScene().buildIndex == GameManager::CITY_HQ_LEVEL_INDEX) {
        gm->LoadHubLevel();
    } else {
        gm->RegisterLevelCompleted();
    }
}

}  // namespace game
