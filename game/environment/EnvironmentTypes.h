#pragma once
// Registers with the content loader every behaviour of the environment props, the showcase
// scenes and the hovercraft and compass pointers.
namespace game {

void RegisterEnvironmentTypes();

}  // namespace game
