#pragma once
// Registers with the content loader the behaviours of the fight: what defeated robots do (cure,
// drop, sound), the laser's beam pooler, step sounds, the robots' schedule and patrol routes,
// hit feedback, pickups and the hurt flash.
namespace game {

void RegisterCombatTypes();

}  // namespace game
