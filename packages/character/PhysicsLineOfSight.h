#pragma once
// The behaviour trees' line of sight through the physics world: true when no scenery lies on the
// straight line between two points. Characters (colliders whose object or a parent carries a
// health) never block it, the looker's own body included, and neither do trigger volumes: a
// robot sees the player past another robot, never through a wall or a crate.
#include "engine/math/Vector.h"

namespace character {

bool PhysicsLineOfSight(engine::Vector3 from, engine::Vector3 to);
// Makes it the default test of every tree that has none of its own.
void InstallPhysicsLineOfSight();

}  // namespace character
