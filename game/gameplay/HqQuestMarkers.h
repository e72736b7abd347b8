#pragma once
// Where the compass points in the headquarters: at the quest character until the quest is
// accepted, then at the hovercraft. Each place is a scene object carrying its point of interest
// (and whatever marks it in the world); the scene starts with the character's on and the
// hovercraft's off.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class HqQuestMarkers : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<HqQuestMarkers>& t);
    void SwitchToBikePoi();

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::SceneObject> _characterPOI;
    engine::Ref<engine::SceneObject> _bikePOI;
    bool _listening = false;
};

}  // namespace game
