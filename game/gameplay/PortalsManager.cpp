/*
 * Collects the portals below this object, closes them all, then opens at most one, so a portal the
 * scene left open cannot stay open beside it.
 */
#include "game/gameplay/PortalsManager.h"

#include "engine/content/Reflection.h"
#include "game/core/GameManager.h"

namespace game {

void PortalsManager::Reflect(engine::TypeBuilder<PortalsManager>&) {}

void PortalsManager::OnWake() {
    _portals.clear();
    for (LevelPortal* p : Object().GetComponentsInChildren<LevelPortal>(true)) _portals.emplace_back(p);
    for (auto& p : _portals) p->DeactivatePortal();
    GameManager* gm = GameManager::Instance();
    // Without a game manager the level counts as 0.
    const int current = gm ? gm->CurrentLevel() : 0;
    for (auto& p : _portals) {
        if (p->LevelNumber() == current) {
            p->ActivatePortal();
            break;
        }
    }
}

}  // namespace game
