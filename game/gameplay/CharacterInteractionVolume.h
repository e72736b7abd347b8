#pragma once
// The trigger volume beside the headquarters' quest character: walking into it brings up the
// quest dialog (panel QuestCharacterDialog), which hides the HUD while it is up. Every walk in
// does so again, also after the quest was accepted.
//
// The volume reacts to every body that enters it, as trigger volumes do: it must not overlap
// the floor or props, or the dialog opens as the scene starts.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

class CharacterInteractionVolume : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CharacterInteractionVolume>& t);
    void OnBodyEnter(engine::Collider& other) override;

protected:
    void OnWake() override;

private:
    // Makes the volume visible while the scene is edited; switched off in play.
    engine::Ref<engine::MeshRenderer> _tempMeshRenderer;
};

}  // namespace game
