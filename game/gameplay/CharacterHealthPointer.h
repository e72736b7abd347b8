#pragma once
// On an object that carries one of a character's collision shapes: leads from the shape that a
// volume or a shot met to the character's health (kill volumes go through it).
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace character {
class CharacterHealth;
}

namespace game {

class CharacterHealthPointer : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CharacterHealthPointer>& t);
    character::CharacterHealth* CharHealth() const { return _characterHealth.Get(); }

private:
    engine::Ref<character::CharacterHealth> _characterHealth;
};

}  // namespace game
