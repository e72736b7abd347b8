/*
 * Hides the mesh that marks the volume as the behaviour wakes, then asks the panels manager for
 * the quest dialog whenever a body enters.
 */
#include "game/gameplay/CharacterInteractionVolume.h"

#include "engine/content/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/panels/PanelsManager.h"

namespace game {

void CharacterInteractionVolume::Reflect(engine::TypeBuilder<CharacterInteractionVolume>& t) {
    t.Field("_tempMeshRenderer", &CharacterInteractionVolume::_tempMeshRenderer);
}

void CharacterInteractionVolume::OnWake() {
    if (engine::MeshRenderer* r = _tempMeshRenderer.Get()) r->SetEnabled(false);
}

// The body itself is not looked at; without a panels manager an entry does nothing.
void CharacterInteractionVolume::OnBodyEnter(engine::Collider&) {
    if (PanelsManager* panels = PanelsManager::Instance()) panels->ShowPanel(Panels::QuestCharacterDialog);
}

}  // namespace game
