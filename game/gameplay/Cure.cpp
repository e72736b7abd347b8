/*
 * Gives a tree of renderers another material when the death ability runs its step; the step's
 * arguments play no part.
 */
#include "game/gameplay/Cure.h"

#include "engine/content/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Cure::Reflect(engine::TypeBuilder<Cure>& t) {
    t.Inherit<OnDeathAbility>().Field("_rendererToChange", &Cure::_rendererToChange).Field("_materialToChange", &Cure::_materialToChange);
}

void Cure::CureRobot(bool, const engine::Vector3&, const engine::Vector3&) {
    engine::SceneObject* body = _rendererToChange.Get();
    if (!body || !_materialToChange) return;
    // DamageFeedback compares the renderer's shared material with its glowing copy, so this swap
    // makes it leave the renderer alone.
    for (engine::MeshRenderer* renderer : body->GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->SetSharedMaterial(_materialToChange);
}

}  // namespace game
