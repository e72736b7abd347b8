#pragma once
// Keeps the player's character still while its object is active: put on a screen shown over the
// running game (the story text, the quest dialog) so that the keys and the stick that work the
// screen (W and S navigate, Space submits) do not also walk and jump the character behind it.
// Time runs on under these screens, unlike under the pause menu.
//
// The hold takes the character's gameplay input off (every read at rest; a mouse player gets the
// cursor back through the input manager's policy) and gives it back when the object goes away.
// A screen shown as its scene wakes may come up before the player has: the hold then takes hold
// before its first frame.
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace character {
class CharacterInput;
}

namespace game {

class HoldPlayerInput : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<HoldPlayerInput>& t);

    bool Holding() const { return static_cast<bool>(_held); }

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDisabled() override;

private:
    void Hold();

    engine::Ref<character::CharacterInput> _held;
};

}  // namespace game
