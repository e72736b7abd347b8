/*
 * Runs one portal from open to level load. Opening and closing switch the gate object and the
 * collider together, and either may be unset. The first body to enter sets _entered, which is
 * never cleared; then input stops, the fade runs and its callback loads _levelNumber.
 */
#include "game/gameplay/LevelPortal.h"

#include "engine/content/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/ui/panels/PanelsManager.h"

namespace game {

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

// Tells whether a body can enter now, so an active gate without an enabled collider does not
// count.
bool LevelPortal::IsOpen() const {
    engine::Collider* c = _portalCollider.Get();
    return c && c->IsActiveAndEnabled();
}

void LevelPortal::OnBodyEnter(engine::Collider&) {
    if (_entered) return;
    _entered = true;
    if (GameManager* gm = GameManager::Instance()) gm->DisablePlayerInput();
    if (PanelsManager* panels = PanelsManager::Instance()) {
        engine::Ref<LevelPortal> self(this);
        panels->FadeToBlack(
            [self] {
                // Resolved only when the fade ends: a portal destroyed during the fade loads
                // nothing.
                if (LevelPortal* p = self.Get()) p->OnFadeComplete();
            },
            _fadeTime);
    } else {
        // With no panels manager there is no fade to wait for, and the level load is asked for at
        // once.
        OnFadeComplete();
    }
}

void LevelPortal::OnFadeComplete() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadLevel(_levelNumber);
}

}  // namespace game
