#pragma once
// Collide-and-slide for an upright capsule: only the geometry of a character's move. It asks
// the world for sweeps, rays and overlaps through CharacterQueries, so it neither knows the
// physics backend nor owns any state between moves. The CharacterMover component drives it
// through PhysicsWorld::MoveCharacter.
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct SweepHit {
    float distance = 0;  // along the query direction
    PhysVec3 point{};
    PhysVec3 normal{};   // unit, facing the moving shape
};

// The world's side of a character move. Every query sees only what blocks this character:
// enabled, non-trigger colliders whose layer collides with the character's, never itself.
class CharacterQueries {
public:
    virtual ~CharacterQueries() = default;
    // The capsule centred at `from` moved along unit `dir`. Surfaces the capsule is leaving
    // do not block.
    virtual bool Sweep(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const = 0;
    virtual bool Ray(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const = 0;
    // The deepest overlap of the capsule centred at `position`: `normal` pushes it out by
    // `depth`. False when it overlaps nothing.
    virtual bool Penetration(const PhysVec3& position, PhysVec3& normal, float& depth) const = 0;
};

struct CharacterMotion {
    float halfHeight = 0.9f;  // centre to the bottom of the capsule
    float stepOffset = 0.3f;
    float minGroundNormalY = 0.7071f;  // cosine of the slope limit
    float skinWidth = 0.02f;
};

class CollideAndSlide {
public:
    CollideAndSlide(const CharacterQueries& queries, const CharacterMotion& motion);

    MoveResult Move(const PhysVec3& start, const PhysVec3& displacement, bool wasGrounded) const;
    bool IsOnGround(const PhysVec3& position) const;

private:
    struct Slide {
        PhysVec3 end{};
        bool sides = false;
        bool above = false;
        bool below = false;
    };

    Slide SlideAlong(const PhysVec3& start, const PhysVec3& motion) const;
    bool StepUp(const PhysVec3& start, const PhysVec3& horizontal, float vertical, Slide& out) const;
    PhysVec3 Deflect(const PhysVec3& rest, const PhysVec3& normal) const;
    PhysVec3 BlockingPlane(const PhysVec3& normal) const;
    bool IsWalkable(const SweepHit& hit) const;
    PhysVec3 Depenetrate(const PhysVec3& position) const;

    const CharacterQueries& _queries;
    CharacterMotion _motion;
};

}  // namespace engine
