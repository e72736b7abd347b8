/*
 * Registers the _characterHealth field with the reflection system under its own name, so that
 * content can fill it.
 */
#include "game/gameplay/CharacterHealthPointer.h"

#include "engine/content/Reflection.h"
#include "packages/character/CharacterHealth.h"

namespace game {

void CharacterHealthPointer::Reflect(engine::TypeBuilder<CharacterHealthPointer>& t) {
    t.Field("_characterHealth", &CharacterHealthPointer::_characterHealth);
}

}  // namespace game
