/*
 * Finds a character's event hub from an object in its hierarchy and logs calls whose argument
 * types differ from those an event name was first used with.
 */
#include "packages/character/CharacterEvents.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"

namespace character {

void CharacterEvents::Reflect(engine::TypeBuilder<CharacterEvents>&) {}

CharacterEvents* CharacterEvents::Find(const engine::SceneObject& object) { return object.GetComponentInParent<CharacterEvents>(); }

void CharacterEvents::ReportMismatch(std::string_view name) const {
    // The object's name is read only when attached; otherwise the log context is empty.
    engine::Log::Error("event \"" + std::string(name) + "\" is used with other arguments than it was first given; ignored",
                       IsAttached() ? Object().Name() : std::string());
}

}  // namespace character
