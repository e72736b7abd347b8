#pragma once
// The world's side of a character move: sweeps, rays and overlaps of one character's capsule
// against what blocks it. Physics module internal.
#include "engine/physics/CollideAndSlide.h"
#include "engine/physics/WorldState.h"

namespace engine::physicsdetail {

class WorldCharacterQueries final : public CharacterQueries {
public:
    WorldCharacterQueries(WorldState& impl, ColliderRecord& character) : _impl(impl), _character(character) {}

    bool Sweep(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const override;
    bool Ray(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const override;
    bool Penetration(const PhysVec3& position, PhysVec3& normal, float& depth) const override;

private:
    WorldState& _impl;
    ColliderRecord& _character;
};

}  // namespace engine::physicsdetail
