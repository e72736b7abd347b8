#include "game/gameplay/Cure.h"

#include "engine/content/Reflection.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Cure::Reflect(engine::TypeBuilder<Cure>& t) {
    t.Inherit<OnDeathAbility>().Field("_rendererToChange", &Cure::_rendererToChange).Field("_materialToChange", &Cure::_materialToChange);
}

void Cure::CureRobot(bool, const engine::Vector3&, const engine::Vector3&) {
    engine::MeshRenderer* renderer = _rendererToChange.Get();
    if (!renderer || !_materialToChange) return;
    renderer->SetSharedMaterial(_materialToChange);
}

}  // namespace game
