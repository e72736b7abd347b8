/*
 * Moves the player out of a scene, or kills a character, when a body enters a trigger. On waking,
 * the portals manager closes the portals below it and opens the one for the current level;
 * entering that one cuts input, fades the screen and then asks the game manager to load. The end
 * volume goes to the game manager directly, and the kill volume goes to the health of whoever
 * entered. Without a game manager, portals and end volumes load nothing.
 */
#include "game/gameplay/LevelExits.h"

#include "engine/content/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/gameplay/QuestManager.h"
#include "game/ui/panels/PanelsManager.h"
#include "packages/character/CharacterHealth.h"

namespace game {

// ---- Portals ----

void LevelPortal::Reflect(engine::TypeBuilder<LevelPortal>& t) {
    t.Field("_portalGo", &LevelPortal::_portalGo)
        .Field("_portalCollider", &LevelPortal::_portalCollider)
        .Field("_levelNumber", &LevelPortal::_levelNumber)
        .Field("_fadeTime", &LevelPortal::_fadeTime)
        .Method("ActivatePortal", &LevelPortal::ActivatePortal)
        .Method("DeactivatePortal", &LevelPortal::DeactivatePortal);
}

void LevelPortal::ActivatePortal() {
    if (engine::SceneObject* go = _portalGo.Get()) go->SetActive(true);
    if (engine::Collider* c = _portalCollider.Get()) c->SetEnabled(true);
}

void LevelPortal::DeactivatePortal() {
    if (engine::SceneObject* go = _portalGo.Get()) go->SetActive(false);
    if (engine::Collider* c = _portalCollider.Get()) c->SetEnabled(false);
}

// The collider alone decides: a portal without one reads as closed even while its gate object is
// showing.
bool LevelPortal::IsOpen() const {
    engine::Collider* c = _portalCollider.Get();
    return c && c->IsActiveAndEnabled();
}

void LevelPortal::OnBodyEnter(engine::Collider&) {
    if (_entered) return;
    _entered = true;
    if (GameManager* gm = GameManager::Instance()) gm->DisablePlayerInput();
    if (PanelsManager* panels = PanelsManager::Instance()) {
        // The fade may outlast this portal, so the callback holds a Ref and does nothing if the
        // portal is gone by then.
        engine::Ref<LevelPortal> self(this);
        panels->FadeToBlack(
            [self] {
                if (LevelPortal* p = self.Get()) p->OnFadeComplete();
            },
            _fadeTime);
    } else {
        OnFadeComplete();
    }
}

void LevelPortal::OnFadeComplete() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadLevel(_levelNumber);
}

void PortalsManager::Reflect(engine::TypeBuilder<PortalsManager>&) {}

void PortalsManager::OnWake() {
    _portals.clear();
    for (LevelPortal* p : Object().GetComponentsInChildren<LevelPortal>(true)) _portals.emplace_back(p);
    // All are closed before one is opened, so the states saved in the scene do not matter. With
    // current level 2 and portals 1, 2 and 3, only 2 opens; if two share the number, the first
    // found wins. No game manager means level 0.
    for (auto& p : _portals) p->DeactivatePortal();
    GameManager* gm = GameManager::Instance();
    const int current = gm ? gm->CurrentLevel() : 0;
    for (auto& p : _portals) {
        if (p->LevelNumber() == current) {
            p->ActivatePortal();
            break;
        }
    }
}

// ---- End volume ----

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
    // A volume already marked for destruction must not end the level.
    if (Object().IsDestroying()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (engine::Scenes::ActiveScene().buildIndex == GameManager::CITY_HQ_LEVEL_INDEX) {
        gm->LoadHubLevel();
    } else {
        gm->RegisterLevelCompleted();
    }
}

// ---- Kill volume ----

void PlayerKillVolume::OnBodyEnter(engine::Collider& other) {
    // Only a collider whose own object carries the pointer can bring death here; other bodies pass
    // with no effect.
    auto* pointer = other.Object().GetComponent<CharacterHealthPointer>();
    if (!pointer) return;
    if (character::CharacterHealth* health = pointer->CharHealth())
        health->ImmediateDeath(engine::Vector3::Zero(), engine::Vector3::Zero(), nullptr);
}

}  // namespace game
