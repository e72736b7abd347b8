#pragma once
// What the robot tasks need from the rest of the game, kept as small interfaces so the tree
// package depends on neither the character package nor the physics module.
//
// A tree finds a MovementDriver or a Weapon by itself when a component of its object (or, for
// weapons, of a child object) implements the interface; code can also hand one over explicitly
// (BehaviourTree::SetMovementDriver / SetWeapon).
#include <functional>

#include "engine/math/Vector.h"

namespace engine {
class SceneObject;
}

namespace behaviourtree {

// Moves a character along the ground on its own, frame by frame. Trees are ticked far less often
// than every frame, so a driver keeps walking between ticks towards the last destination.
class MovementDriver {
public:
    virtual ~MovementDriver() = default;
    virtual void SetDestination(engine::Vector3 destination) = 0;
    virtual void Stop() = 0;
    // Close enough to the last destination to count as there.
    virtual bool Arrived() const = 0;
    // Stops walking and turns the character, frame by frame, to face `point` (a new destination
    // ends it). False from a driver that does not turn characters: the task turns the object.
    virtual bool TurnTowards(engine::Vector3 /*point*/) { return false; }
};

class Weapon {
public:
    virtual ~Weapon() = default;
    // False when the weapon cannot fire now (reloading, cooling down, no line of fire).
    virtual bool TryFire(engine::SceneObject& target) = 0;
};

// True when nothing blocks the straight line between the two world points.
using LineOfSightTest = std::function<bool(engine::Vector3 from, engine::Vector3 to)>;

}  // namespace behaviourtree
