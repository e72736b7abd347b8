#pragma once
// Registers every component type that content may name: the engine's own, the packages' and the game's.
namespace game {

void RegisterTypes();

// Game-wide set-up once content is in place, before the first scene: the term table.
void BeforeFirstScene();

}  // namespace game
