#pragma once
// Registers every component type that content may name: the engine's own, the packages' and the
// game's. Safe to call more than once.
namespace game {

void RegisterTypes();

}  // namespace game
