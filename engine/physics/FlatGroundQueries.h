#pragma once
// The world's side of a character move where the only thing within reach is the flat top of an
// upright box under the character: the common case of a character walking across open floor.
// Each query is worked out on the plane of the top directly, instead of a sweep through the
// backend's broadphase and narrowphase; CollideAndSlide runs the same on either. Physics module
// internal.
#include "engine/physics/CollideAndSlide.h"

namespace engine::physicsdetail {

struct ColliderRecord;
struct WorldState;

// The top of a box, open on every side the move can reach; `found` false for no ground at all.
struct FlatGround {
    bool found = false;
    float top = 0;
};

class FlatGroundQueries final : public CharacterQueries {
public:
    FlatGroundQueries(const FlatGround& ground, float halfHeight) : _ground(ground), _halfHeight(halfHeight) {}

    bool Sweep(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const override;
    bool Ray(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const override;
    bool Penetration(const PhysVec3& position, PhysVec3& normal, float& depth) const override;

    // True when everything the move from `start` by `displacement` could touch is at most one
    // flat upright box top below the capsule, with the capsule clear of it at the start; `out`
    // says which (or none). The reach covers both ends of the move, a skin and the ground probe.
    static bool Find(WorldState& impl, const ColliderRecord& character, const PhysVec3& start, const PhysVec3& displacement,
                     FlatGround& out);

private:
    FlatGround _ground;
    float _halfHeight;
};

}  // namespace engine::physicsdetail
