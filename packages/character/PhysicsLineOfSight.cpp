/*
 * Casts one ray over the segment and reports it blocked as soon as a hit has no health on its
 * object or parents. The order of the hits does not matter.
 */
#include "packages/character/PhysicsLineOfSight.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/character/CharacterHealth.h"

namespace character {

bool PhysicsLineOfSight(engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector3 line = to - from;
    const float length = line.Magnitude();
    // Points this close count as visible, which also keeps the division below away from zero.
    if (length < 1e-4f) return true;
    // Reused: robots look several times a second.
    static std::vector<engine::RaycastHit> hits;
    engine::Physics::RaycastAll(from, line / length, length, hits);
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        if (hit.collider->Object().GetComponentInParent<CharacterHealth>()) continue;
        return false;
    }
    return true;
}

void InstallPhysicsLineOfSight() { behaviourtree::BehaviourTree::SetDefaultLineOfSight(&PhysicsLineOfSight); }

}  // namespace character
