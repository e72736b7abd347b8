#pragma once
// Exact overlap tests between the world's collision shapes, for the trigger pass and for
// sweeps that must ignore what they start inside of. Physics module internal.
#include <btBulletCollisionCommon.h>

namespace engine::physicsdetail {

// Shapes closer than this are touching, not overlapping: a trigger standing on the floor
// does not contain the floor.
inline constexpr float TOUCH_TOLERANCE = 1e-3f;

enum class Overlap { No, Yes, Unknown };

// Exact overlap of boxes, spheres, capsules and compounds of them; contact shallower than the
// touch tolerance is no overlap. Unknown (anything with a triangle mesh) is for the backend's
// general contact query to decide.
Overlap ShapeOverlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb);

}  // namespace engine::physicsdetail
